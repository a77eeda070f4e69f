/*
 * Builds the Debian package with CPack once and then inspects the resulting .deb with the system's
 * own tools. dpkg-deb gives its file list and control fields, apt-get simulates an install against
 * an empty status file to check what it pulls in, and desktop-file-validate checks its desktop
 * entry. The extracted programs are also run under a throwaway home directory. Every external
 * program goes through Run, which blocks until the child exits and collects its output, and every
 * test after initTestCase reads the package path stored there in m_deb.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Result of one child process. ExitCode stays -1 unless the child ended normally, so a crash never
// reads as success.
struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Starts the program with the given environment and waits up to 900000 ms (15 minutes) for it. A
// child that crashes reports -1 instead of its exit code, and both output streams are decoded as
// UTF-8.
TRun Run(const QString &program, const QStringList &args,
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(900000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

// `make package` as a company installs it: the package's files, its dependencies, and the
// installed program keeping its settings and database in the user's data folder.
class TstPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The -D option overrides the package compression type for this run only. The package is
        // written into the temporary directory, which lives as long as the test object.
        const TRun run = Run(QStringLiteral("cpack"),
                             {"--config", OPENBUY_BUILD_DIR "/CPackConfig.cmake", "-B",
                              m_dir.path(), "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        // The name follows name_version_arch.deb, so a version change in the build moves the
        // expected file name with it.
        m_deb = m_dir.filePath(QStringLiteral("openbuy_" OPENBUY_VERSION "_amd64.deb"));
        QVERIFY2(QFile::exists(m_deb), qPrintable(run.Out));
    }

    void contents()
    {
        const TRun run = Run(QStringLiteral("dpkg-deb"), {"--contents", m_deb});
        QCOMPARE(run.ExitCode, 0);
        // Each path is matched together with its trailing newline, so the shorter program path is
        // not satisfied by the -admin line that begins with it.
        for (const char *path : {"./usr/bin/openbuy", "./usr/bin/openbuy-admin",
                                 "./usr/share/applications/openbuy.desktop",
                                 "./usr/share/pixmaps/openbuy.png",
                                 "./usr/share/openbuy/readme.txt",
                                 "./usr/share/openbuy/whatsnew.txt",
                                 "./usr/share/openbuy/cfg.ini",
                                 "./usr/share/doc/openbuy/README.md",
                                 "./usr/share/doc/openbuy/copyright"})
            QVERIFY2(run.Out.contains(QLatin1String(path) + u'\n'), path);
        // Nothing of the build or the tests goes along.
        QVERIFY(!run.Out.contains("tst_"));
        QVERIFY(!run.Out.contains("bench_"));
    }

    // Each row names a control field and strings its value must contain. Items are checked as
    // substrings, so a version constraint after a package name does not matter. The trailing space
    // after libqt6sql6 keeps the -sqlite and -psql entries from satisfying it.
    void control_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << "Package" << QStringList({"openbuy"});
        QTest::newRow("version") << "Version" << QStringList({OPENBUY_VERSION});
        QTest::newRow("architecture") << "Architecture" << QStringList({"amd64"});
        // Libraries found in the programs, the plug-ins and fonts named by hand.
        QTest::newRow("depends")
            << "Depends"
            << QStringList({"libqt6widgets6", "libqt6sql6 ", "libqt6sql6-sqlite",
                            "libqt6sql6-psql", "qt6-qpa-plugins", "libqt6network6",
                            "libqt6printsupport6",
                            "libsqlite3-0", "libfreexl1", "libminizip1", "libxlsxwriter4",
                            "fonts-arphic-uming | fonts-wqy-microhei"});
        QTest::newRow("recommends") << "Recommends" << QStringList({"postgresql-client"});
    }

    void control()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        // dpkg-deb --field prints only the value of the one field asked for.
        const TRun run = Run(QStringLiteral("dpkg-deb"), {"--field", m_deb, field});
        QCOMPARE(run.ExitCode, 0);
        for (const QString &item : expected)
            QVERIFY2(run.Out.contains(item), qPrintable(field + ": " + run.Out));
    }

    void installsOnAFreshSystem()
    {
        // apt resolves the package against the Debian archive's lists as on a machine with
        // nothing installed (an empty package status) and without recommended packages: all
        // the program needs to start must come through its Depends.
        if (QDir(QStringLiteral("/var/lib/apt/lists"))
                .entryList({QStringLiteral("*_Packages*")}, QDir::Files)
                .isEmpty())
            QSKIP("no package lists of the archive on this machine");
        // An empty status file makes apt see a system with nothing installed, so every dependency
        // has to appear in the simulated plan.
        QTemporaryDir state;
        QFile status(state.filePath(QStringLiteral("status")));
        QVERIFY(status.open(QIODevice::WriteOnly));
        status.close();
        // --simulate only prints the plan; nothing is installed.
        const TRun run = Run(QStringLiteral("apt-get"),
                             {"--simulate", "--no-install-recommends", "-o",
                              "Dir::State::Status=" + status.fileName(), "install", m_deb});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        // The simulation prints a Conf line for each package it would configure. Anchoring on the
        // newline and the opening parenthesis matches whole package names only.
        for (const char *package : {"openbuy", "libqt6widgets6", "qt6-qpa-plugins",
                                    "libqt6sql6-sqlite", "libqt6sql6-psql", "fonts-arphic-uming"})
            QVERIFY2(run.Out.contains(QStringLiteral("\nConf %1 (").arg(QLatin1String(package))),
                     package);
    }

    void desktopEntry()
    {
        QTemporaryDir root;
        QCOMPARE(Run(QStringLiteral("dpkg-deb"), {"--extract", m_deb, root.path()}).ExitCode, 0);
        const QString entry = root.filePath("usr/share/applications/openbuy.desktop");
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains("Exec=openbuy\n"));
        QVERIFY(text.contains("Categories=Office;"));
        // A missing validator fails the test instead of skipping it.
        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
        const TRun run = Run(validate, {entry});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
    }

    void installedProgramKeepsDataPerUser()
    {
        // The programs as the package puts them; a user without settings.
        QTemporaryDir root;
        QTemporaryDir home;
        QCOMPARE(Run(QStringLiteral("dpkg-deb"), {"--extract", m_deb, root.path()}).ExitCode, 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With XDG_DATA_HOME removed, the user data location falls back to $HOME/.local/share,
        // which is where the checks below look.
        env.insert("HOME", home.path());
        env.remove("XDG_DATA_HOME");
        const QString admin = root.filePath("usr/bin/openbuy-admin");
        TRun run = Run(admin, {"init"}, env);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        const QString data = home.filePath(".local/share/openbuy");
        QVERIFY(QFile::exists(data + "/cfg.ini"));
        QVERIFY(QFile::exists(data + "/openbuy.db"));
        // usr/bin still holds exactly the two packaged programs, so init wrote nothing beside
        // them.
        QVERIFY(QDir(root.filePath("usr/bin")).entryList(QDir::Files).size() == 2);
        run = Run(admin, {"check"}, env);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        // check must report the database as whole, matched on its exact message text.
        QVERIFY(run.Out.contains(QStringLiteral("数据库完整")));
    }

private:
    // Holds the built package for the whole test case.
    QTemporaryDir m_dir;
    QString m_deb;
};

OPENBUY_TEST_MAIN(new TstPackage)

#include "tst_package.moc"
