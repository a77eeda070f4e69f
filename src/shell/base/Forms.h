#pragma once

#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// What every window of the system shares, also the main window that is no TaFrm.

// 宋体 9 pt where installed, else a TrueType CJK face (a Song face first).
QFont ProgramFont();
// The program's font and style for every window, set once at start-up (and by window tests
// that look at what the operator sees).
void InstallProgramLook();
// Where a window opens: centred on the mouse cursor, kept 20 pixels from the left and right
// screen edges and 50 from the bottom.
QPoint PlaceAtCursor(const QSize &window, const QPoint &cursor, const QRect &screen);
void MoveToCursor(QWidget *window);
// Where a window goes so that it does not hide another one opened at the same place: moved
// on by a step while a taken corner lies within a few pixels of it.
QPoint ClearOf(QPoint start, const QList<QPoint> &taken, QPoint step = QPoint(24, 24));
// Moves a window off the corners of the other visible windows (two bills of one kind, a
// list opened twice at the same cursor).
void StepClearOfOthers(QWidget *window);
// A window's frame kept inside an area: made smaller where it is larger, then moved in.
QRect FitInto(const QRect &frame, const QRect &area);
// Keeps a top-level window, its title bar included, inside the available area of its screen
// (less the task bar); a window too large for it is made smaller. Until the window manager
// has framed the window its frame is estimated, and checked again once it is shown.
void FitIntoScreen(QWidget *window);
// Brings an open window to the front and gives it the focus, restoring it when minimised.
void BringForward(QWidget *window);
// The resize border of a borderless window at a point (client coordinates): Qt::Edges.
Qt::Edges BorderAt(int x, int y, int width, int height);
// The help topic of a window: its object name without the last three characters.
QString HelpTopicOf(const QWidget *window);
// Opens the help viewer at a topic ("BuyBill" shows BuyBill.htm).
void ShowHelpTopic(const QString &topic, QWidget *parent = nullptr);
