/*
 * Provides the program's fixed title, version and build texts, passes the name and version to the
 * application object, and switches the program to a Chinese locale with the toolkit's Chinese
 * translations.
 */
#include "shell/ui/AppInfo.h"

#include "config/Configer.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString AppTitle()
{
    return QStringLiteral("OpenBuy采购管理系统");
}

QString VersionText()
{
    return QStringLiteral("网络版 3.01.130116");
}

QString BuildText()
{
    return QStringLiteral("Build130116");
}

void SetProcessTexts()
{
    QApplication::setApplicationName(QStringLiteral("OpenBuy"));
    QApplication::setApplicationVersion(VersionText());
}

void InstallChineseTexts()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // The default locale is set on every call, but the translator is made at most once and only
    // once the application object exists; after a failed load the pointer stays set, so later
    // calls do not retry.
    static QTranslator *translator = nullptr;
    if (translator || !qApp)
        return;
    translator = new QTranslator(qApp);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QString ProgramFile(const QString &name)
{
    return TConfiger::ShippedFile(name);
}
