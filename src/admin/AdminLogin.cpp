/*
 * Logs the console tool in as an operator and checks the rights a command needs. Credentials come
 * from --user and --password, or from one line of standard input when the password is "-", or by
 * prompting when standard input is a terminal. Prompts go to stderr, so stdout carries only the
 * command's output. Echo is turned off only for the read and restored right after it.
 */
#include "admin/AdminSupport.h"

#include "config/Operator.h"
#include "data/Rights.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

// The console tool works as an operator of the database, with that operator's rights.
namespace {
bool StdinIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin));
#else
    return isatty(STDIN_FILENO);
#endif
}

// One line of standard input, echoed or (for a password on a terminal) not.
QString ReadLine(bool echo)
{
#ifdef Q_OS_WIN
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // Echo is switched off only when the caller asks for it and stdin really is a console.
    // GetConsoleMode fails for piped input, which is then read unchanged.
    const bool console = !echo && GetConsoleMode(in, &mode);
    if (console)
        SetConsoleMode(in, mode & ~ENABLE_ECHO_INPUT);
#else
    termios saved{};
    // tcgetattr fails when stdin is not a terminal, so piped input leaves the terminal settings
    // alone.
    const bool terminal = !echo && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
#endif
    std::string line;
    std::getline(std::cin, line);
#ifdef Q_OS_WIN
    if (console)
        SetConsoleMode(in, mode);
#else
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
#endif
    // The Enter key was not echoed, so a newline is written to stderr to end the prompt line.
    if (!echo && StdinIsTerminal())
        Err() << Qt::endl;
    // Strips the carriage return of CRLF input, so "secret\r" becomes "secret".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.c_str());
}

QString Ask(const QString &prompt, bool echo)
{
    Err() << prompt;
    Err().flush();
    return ReadLine(echo);
}
} // namespace

bool LoginForWork(const TOptions &options, const QList<int> &rights)
{
    const bool terminal = StdinIsTerminal();
    // Without a terminal nothing can be asked, so both values must be given.
    if ((!options.User || !options.Password) && !terminal) {
        Err() << "这个命令要以操作员身份登录: 请给出 --user 登陆名 和 --password 密码" << Qt::endl;
        return false;
    }
    const QString user = options.User ? *options.User : Ask(QStringLiteral("登陆名: "), true);
    QString password;
    if (!options.Password)
        password = Ask(QStringLiteral("密码: "), false);
    else if (*options.Password == u"-")
        password = ReadLine(!terminal);
    else
        password = *options.Password;
    TOperator op;
    if (!CheckLogin(user, password, &op)) {
        Err() << QStringLiteral("登陆名或密码不对: %1").arg(user) << Qt::endl;
        return false;
    }
    TheOperator() = op;
    // The rights are checked in order and the first refusal fails the login. Rights::SaOnly
    // demands the sa user, and every other right goes through HasRight.
    for (const int right : rights) {
        if (right == Rights::SaOnly && !op.IsSa()) {
            Err() << "只有系统用户(sa)才能执行此操作." << Qt::endl;
            return false;
        }
        if (right != Rights::SaOnly && !op.HasRight(right)) {
            Err() << QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right)
                  << Qt::endl;
            return false;
        }
    }
    return true;
}
