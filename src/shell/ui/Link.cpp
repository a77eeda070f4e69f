/*
 * Keeps the operator's tool links in the link table and runs them. TLinkSet reads every row
 * ordered by Id for the tools menu and lists. LoadLink, InsertLink, UpdateLink and DeleteLink work
 * on one row through a TLink, with insert and update sharing the parameter list from LinkParams.
 * RunLink decides how a stored program or file and its parameters are opened, and the editor and
 * calculator helpers search the path for a known program.
 */
#include "shell/ui/Link.h"

#include "data/Database.h"
#include "data/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

TLinkSet::TLinkSet()
{
    // The fields follow the column order of the select below; Id, Title, lpFile, lpParameters and
    // Note are kept as members for readers such as the tools menu, while GroupId is only a field.
    IdFld = AddField<TIntegerField>(QStringLiteral("Id"), -1, false);
    AddField<TIntegerField>(QStringLiteral("GroupId"), -1, false);
    TitleFld = AddField<TStringField>(QStringLiteral("Title"), 50, true, QStringLiteral("标题"));
    lpFileFld = AddField<TStringField>(QStringLiteral("lpFile"), 255, true,
                                       QStringLiteral("文件"));
    lpParametersFld = AddField<TStringField>(QStringLiteral("lpParameters"), 255, true,
                                             QStringLiteral("参数"));
    NoteFld = AddField<TStringField>(QStringLiteral("Note"), 250, true, QStringLiteral("说明"));
    OpenSQL(QStringLiteral("select Id,GroupId,Title,lpFile,lpParameters,[Note] from link "
                           "order by Id"));
}

namespace {
// The five columns shared by insert and update; Id is left out so that UpdateLink can append it
// for its where clause.
TDBParameters LinkParams(const TLink &link)
{
    return {DBParam(QStringLiteral("GroupId"), link.GroupId),
            DBParam(QStringLiteral("Title"), link.Title),
            DBParam(QStringLiteral("lpFile"), link.lpFile),
            DBParam(QStringLiteral("lpParameters"), link.lpParameters),
            DBParam(QStringLiteral("Note"), link.Note)};
}
} // namespace

// Any result from OpenSQL other than 1 returns false and leaves link unchanged; on success the
// values are read by their position in the select, 0 for Id through 5 for Note.
bool LoadLink(TLink &link, int id)
{
    TRecordSet set;
    if (set.OpenSQL(QStringLiteral("select Id,GroupId,Title,lpFile,lpParameters,[Note] "
                                   "from link where Id=:Id"),
                    {DBParam(QStringLiteral("Id"), id)})
        != 1)
        return false;
    const TDataSet *d = set.DataSet();
    link.Id = d->Field(0)->AsInteger();
    link.GroupId = d->Field(1)->AsInteger();
    link.Title = d->Field(2)->AsString();
    link.lpFile = d->Field(3)->AsString();
    link.lpParameters = d->Field(4)->AsString();
    link.Note = d->Field(5)->AsString();
    return true;
}

bool InsertLink(const TLink &link)
{
    // Id is not sent, and the result is true only when ExecSQL reports 1.
    return TheDatabase().ExecSQL(
               QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])"
                              "values(:GroupId,:Title,:lpFile,:lpParameters,:Note)"),
               LinkParams(link))
        == 1;
}

bool UpdateLink(const TLink &link)
{
    TDBParameters params = LinkParams(link);
    params.append(DBParam(QStringLiteral("Id"), link.Id));
    // True only when ExecSQL reports 1, so an Id that matches no row gives false.
    return TheDatabase().ExecSQL(
               QStringLiteral("update link set GroupId=:GroupId,Title=:Title,lpFile=:lpFile,"
                              "lpParameters=:lpParameters,[Note]=:Note where Id=:Id"),
               params)
        == 1;
}

bool DeleteLink(const TLink &link)
{
    return TheDatabase().ExecSQL(QStringLiteral("delete from link where Id=:Id"),
                                 {DBParam(QStringLiteral("Id"), link.Id)})
        == 1;
}

// The checks run in a fixed order: a stored IEXPLORE.EXE, then a program on the search path or an
// executable file, then a missing file, and last any other file. For example, lpFile "report.xls"
// that exists and is not executable reaches the last step and opens with its associated program.
void RunLink(const TLink &link, QWidget *)
{
    // A web link opens in the desktop's browser, whatever program name it was stored with.
    if (link.lpFile.compare(QLatin1String("IEXPLORE.EXE"), Qt::CaseInsensitive) == 0) {
        if (!QDesktopServices::openUrl(QUrl::fromUserInput(link.lpParameters)))
            ShowInfo(QStringLiteral("本机没有可以打开网页的浏览器, 无法打开 %1.")
                         .arg(link.lpParameters));
        return;
    }
    // findExecutable matches a bare name such as "gedit" on the search path; the QFileInfo test
    // covers a path to an executable file, which is then started by its absolute path.
    const QString program = QStandardPaths::findExecutable(link.lpFile);
    const QFileInfo file(link.lpFile);
    if (!program.isEmpty() || (file.isFile() && file.isExecutable())) {
        const QString path = program.isEmpty() ? file.absoluteFilePath() : program;
        // splitCommand keeps quoted text together, so parameters "a.txt" "my file.txt" reach the
        // program as two arguments.
        if (!QProcess::startDetached(path, QProcess::splitCommand(link.lpParameters)))
            ShowInfo(QStringLiteral("无法启动程序 %1.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Reached only when nothing could be started, so the message names the tool's title as well as
    // its file.
    if (!file.exists()) {
        ShowInfo(QStringLiteral("没有找到工具\"%1\"的程序或文件 %2, 请在\"设置工具...\"里修改.")
                     .arg(link.Title, QDir::toNativeSeparators(link.lpFile)));
        return;
    }
    // Any other existing file, a document for example, opens with the program the desktop
    // associates with it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        ShowInfo(QStringLiteral("本机没有可以打开文件 %1 的程序.")
                     .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
}

namespace {
// Returns the first name, in list order, that is found on the search path, or an empty string when
// none is; the order of the list is the order of preference.
QString FirstInstalled(std::initializer_list<const char *> programs)
{
    for (const char *name : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}
} // namespace

QString FindTextEditor()
{
#ifdef Q_OS_WIN
    return FirstInstalled({"notepad.exe"});
#else
    return FirstInstalled({"gedit", "gnome-text-editor", "mousepad", "kate", "kwrite", "xed",
                           "pluma", "featherpad", "leafpad"});
#endif
}

QString FindCalculator()
{
#ifdef Q_OS_WIN
    return FirstInstalled({"calc.exe"});
#else
    return FirstInstalled({"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                           "mate-calc", "xcalc"});
#endif
}

void RunTextEditor()
{
    const QString program = FindTextEditor();
    if (program.isEmpty()) {
        ShowInfo(QStringLiteral("本机没有安装文本编辑器(如 gedit、mousepad、kate、xed 或 "
                                "gnome-text-editor),请先安装其中之一."));
        return;
    }
    // Started with no arguments, so the editor opens empty and runs on its own after this returns.
    QProcess::startDetached(program, {});
}

void RunCalculator()
{
    const QString program = FindCalculator();
    if (program.isEmpty()) {
        ShowInfo(QStringLiteral("本机没有安装计算器(如 gnome-calculator、kcalc、galculator 或 "
                                "qalculate-gtk),请先安装其中之一."));
        return;
    }
    QProcess::startDetached(program, {});
}
