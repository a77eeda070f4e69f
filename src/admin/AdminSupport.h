#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

class TDatabase;

// What the commands of the console tool share.
QTextStream &Out();
QTextStream &Err();

struct TOptions
{
    QString Command;
    QString Connection;
    std::optional<QString> User;        // --user
    std::optional<QString> Password;    // --password ("-": the first line of standard input)
    bool Help = false;
    QStringList Rest;
};

// The connection given on the command line, or the one cfg.ini beside the tool configures.
QString ConnectionOf(const TOptions &options);
bool ConnectOrSay(TDatabase &database, const QString &connection);
// Connects, then loads the settings the program loads at start (labels, formats, company),
// so that captions and printouts come out as the program shows them, and logs in.
bool ConnectForWork(const TOptions &options, const QList<int> &rights);
// Logs the operator of --user and --password in (asked for when a terminal is attached) and
// checks the rights the command needs, as the windows check them (Rights::SaOnly: only sa).
// False, with the reason said, when the login or a right is refused.
bool LoginForWork(const TOptions &options, const QList<int> &rights);
// "--name value" pairs of the rest; false, with the reason, for a name not in the list or a
// name without its value.
bool ParseNamed(const QStringList &rest, const QStringList &names,
                QHash<QString, QString> &values, QString *error);

int Print(const TOptions &options);
int Demo(const TOptions &options);
int Export(const TOptions &options);
int BackupCommand(const TOptions &options);
int RestoreCommand(const TOptions &options);
int UpgradeCommand(const TOptions &options);
