/*
 * Unit tests for the shell's base windows and their helpers. The free placement functions
 * (PlaceAtCursor, BorderAt, FitInto, ClearOf) are checked against data rows of rectangles and
 * points. Help topics are checked from a window's name to its page under :/help. Tmall's bill and
 * window launchers are checked against a throwaway database, the operator's rights and scripted
 * messages. Row and line heights are checked against the program font. The tests that build
 * TWinFrm and TaFrm windows show them and then check their position and window type.
 */
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Exceptions.h"
#include "data/Rights.h"
#include "shell/base/ADlgFrm.h"
#include "shell/base/Forms.h"
#include "shell/base/HelpViewer.h"
#include "shell/base/Mall.h"
#include "shell/base/WinFrm.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
// A form that records in Seen how many F5 presses reach its PreviewKey, so a test can see that
// keys from a child edit travel up to the form.
class TPreviewFrm : public TaFrm
{
public:
    TPreviewFrm() : TaFrm(nullptr, "PreviewFrm") {}
    int Seen = 0;

protected:
    // Returns false for every key, after counting F5.
    bool PreviewKey(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F5)
            ++Seen;
        return false;
    }
};
} // namespace

class TstShellBase : public QObject
{
    Q_OBJECT
private slots:
    void placement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("topLeft");
        // The rows cover a 600×400 window on a 1024×768 screen. In "near right" the window is
        // pushed back to 404 = 1024 − 20 − 600, leaving 20 pixels at the right edge. In "near
        // left" and "near top" it is clamped to 20 from the edge.
        QTest::newRow("near left") << 600 << QPoint(100, 300) << QPoint(20, 100);
        QTest::newRow("near right") << 600 << QPoint(1000, 300) << QPoint(404, 100);
        QTest::newRow("near top") << 600 << QPoint(500, 50) << QPoint(200, 20);
        QTest::newRow("near bottom") << 600 << QPoint(500, 760) << QPoint(200, 318);
    }
    void placement()
    {
        QFETCH(int, width);
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, topLeft);
        QCOMPARE(PlaceAtCursor(QSize(width, 400), cursor, QRect(0, 0, 1024, 768)), topLeft);
    }

    void borders_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("edges");
        // The corners reach farther in than the plain edges: (9,9) still counts as the top-left
        // corner, while the single-edge rows use points 4 pixels from a side.
        QTest::newRow("top-left") << QPoint(9, 9) << int(Qt::TopEdge | Qt::LeftEdge);
        QTest::newRow("top-right") << QPoint(95, 5) << int(Qt::TopEdge | Qt::RightEdge);
        QTest::newRow("bottom-right") << QPoint(95, 95) << int(Qt::BottomEdge | Qt::RightEdge);
        QTest::newRow("bottom-left") << QPoint(5, 95) << int(Qt::BottomEdge | Qt::LeftEdge);
        QTest::newRow("left") << QPoint(4, 50) << int(Qt::LeftEdge);
        QTest::newRow("top") << QPoint(50, 4) << int(Qt::TopEdge);
        QTest::newRow("right") << QPoint(96, 50) << int(Qt::RightEdge);
        QTest::newRow("bottom") << QPoint(50, 96) << int(Qt::BottomEdge);
        QTest::newRow("inside") << QPoint(50, 50) << 0;
    }
    void borders()
    {
        QFETCH(QPoint, point);
        QFETCH(int, edges);
        QCOMPARE(int(BorderAt(point.x(), point.y(), 100, 100)), edges);
    }

    void helpTopicAndPreview()
    {
        TPreviewFrm form;
        // The topic is the object name with "Frm" dropped: "PreviewFrm" gives "Preview".
        QCOMPARE(HelpTopicOf(&form), QStringLiteral("Preview"));
        auto *edit = new QLineEdit(&form);
        form.show();
        edit->setFocus();
        // A key the edit leaves unhandled travels to the form: the form previews it once.
        QTest::keyClick(edit, Qt::Key_F5);
        // Only one F5 was sent, so a count above 1 would mean the key was previewed more than once
        // on its way up.
        QCOMPARE(form.Seen, 1);
        form.ShowHelp("index");
        // Every window that exists today has its page.
        for (const char *topic : {"index", "faq", "mainBu", "Login", "PasswordChanger",
                                  "Operators", "OperatorEditor", "OptionEdt", "CompanyInfo",
                                  "DBConfig", "Tools", "ToolEditor", "Tips"})
            QVERIFY2(THelpViewer::HasTopic(topic), topic);
    }

    void everyWindowHasItsHelpTopic()
    {
        // A window is named "…Frm" where the code creates it; F1 opens the topic of that name
        // less "Frm". A window added later without its topic fails here. The help viewer and
        // the splash window have no help of their own.
        const QSet<QString> noHelp = {"HelpViewerFrm", "SplashFrm"};
        // Only quoted string literals ending in "Frm" are collected, so a window name built at run
        // time is not seen.
        static const QRegularExpression windowName(QStringLiteral("\"(\\w+Frm)\""));
        QSet<QString> names;
        QDirIterator it(QStringLiteral(OPENBUY_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = windowName.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
        }
        // If the source directory were wrong or empty, no names would be found and the loop below
        // would pass without checking anything; this floor makes such a run fail.
        QVERIFY(names.size() > 30);
        QStringList missing;
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        static const QRegularExpression link(QStringLiteral("href=\"(\\w+)\\.htm\""));
        for (const QString &name : std::as_const(names)) {
            if (noHelp.contains(name))
                continue;
            // chopped(3) removes "Frm", the same rule HelpTopicOf uses.
            const QString topic = name.chopped(3);
            QFile page(QStringLiteral(":/help/%1.htm").arg(topic));
            if (!page.open(QIODevice::ReadOnly)) {
                missing << topic;
                continue;
            }
            // A few lines on what the window is for and how it is used, with working links.
            const QString html = QString::fromUtf8(page.readAll());
            QVERIFY2(html.contains("<h2>"), qPrintable(topic));
            // Tags are stripped and whitespace is collapsed before counting, so markup alone
            // cannot reach the 60-character minimum.
            QVERIFY2(QString(html).remove(tags).simplified().size() > 60, qPrintable(topic));
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                // Each link of the form href="x.htm" must name an existing topic.
                QVERIFY2(THelpViewer::HasTopic(target), qPrintable(topic + " → " + target));
            }
        }
        // Sorting gives a stable failure message whatever order the set was iterated in.
        missing.sort();
        QVERIFY2(missing.isEmpty(),
                 qPrintable("windows without a help topic: " + missing.join(", ")));
    }

    void dialogStrip()
    {
        TADlgFrm dlg(nullptr, "TestDlgFrm");
        QCOMPARE(dlg.OkButton()->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(dlg.CancelButton()->text(), QStringLiteral("取消"));
        // exec() blocks in its own event loop, so the Escape press is queued with a zero timer and
        // fires only once that loop runs.
        QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    }

    void openBill()
    {
        TTestDatabase db;
        db.CreateFull();
        Tmall mall;
        QList<int> asked;
        // The opener records each id it is asked for, reports the bill as loaded only for a
        // positive id, and returns no window, so OpenBill's result depends only on the loaded
        // flag.
        const auto opener = [&](QWidget *, int id, bool *loaded) -> QWidget * {
            asked << id;
            *loaded = id > 0;
            return nullptr;
        };
        // The third field, 1001, is the report group that BillWindow(bkBuy) is expected to return
        // below.
        mall.RegisterBill(bkBuy, {1212, {1101}, 1001}, opener);
        mall.RegisterBill(bkPlan, {}, opener);
        QVERIFY(!mall.OpenBill(bkBuy, nullptr, -1));          // empty table: a new bill
        TheDatabase().ExecSQL("insert into buy(Id, Code) values(7, 'a')");
        TheDatabase().ExecSQL("insert into buy(Id, Code) values(3, 'b')");
        TheDatabase().ExecSQL("insert into buplanfrm(Id, Code) values(5, 'p')");
        // With ids 7 and 3 in the table, the bill the opener is asked for is 7.
        QVERIFY(mall.OpenBill(bkBuy, nullptr, -1));           // the latest
        QVERIFY(mall.OpenBill(bkBuy, nullptr, 3));
        QVERIFY(!mall.OpenBill(bkPlan, nullptr, -1));         // a plan always starts new
        QVERIFY(!mall.OpenBill(13, nullptr, 1));
        QVERIFY(!mall.OpenBill(bkOrder, nullptr, 1));         // no window registered
        // Only four requests reach the opener: 0 for the empty table, 7, 3 and 0 for the plan.
        // Kind 13 and bkOrder are turned down before any opener is called.
        QCOMPARE(asked, (QList<int>{0, 7, 3, 0}));
        // OpenBill must restore any override cursor, including on the paths that return false.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(mall.BillWindow(bkBuy)->ReportGroup, 1001);
        QVERIFY(!mall.BillWindow(bkOrder));
    }

    // Whoever asks, the launcher checks the window's right before anything opens, and a
    // window that allows one copy comes to the front instead of opening again.
    void openWindow_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("secondCopy");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("opened");        // after opening twice
        QTest::addColumn<QString>("refusal");
        const QString refused = QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(1014).");
        QTest::newRow("no right needed") << 0 << false << "" << 1 << "";
        // Rights are a comma-delimited list; ",1014," holds right 1014.
        QTest::newRow("right held") << 1014 << false << ",1014," << 1 << "";
        // This list holds 1010 and 101 but not 1014, so the lookup must match whole entries: a
        // substring search for "1014" would not find it either, and right 101 is not 1014.
        QTest::newRow("right missing") << 1014 << false << ",1010,,101," << 0 << refused;
        QTest::newRow("second copy") << 0 << true << "" << 2 << "";
        // The operator logs in as "li", not sa, so holding 1014 does not help.
        QTest::newRow("sa only") << int(Rights::SaOnly) << false << ",1014,"
                                 << 0 << "只有系统用户(sa)才能执行此操作.";
    }
    void openWindow()
    {
        QFETCH(int, right);
        QFETCH(bool, secondCopy);
        QFETCH(QString, rights);
        QFETCH(QString, refusal);
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TheOperator().Clear();
        TheOperator().LoginId = QStringLiteral("li");
        TheOperator().Rights = rights;
        Tmall mall;
        QVERIFY(!mall.Open(WindowIds::Banks));              // nothing registered
        // CanOpen is false before registration, so it reflects only whether a window is
        // registered.
        QVERIFY(!mall.CanOpen(TLaunch(WindowIds::Banks)));
        int opened = 0;
        // The vector owns the created windows; each one is shown so the launcher can find the
        // single-copy window still open.
        std::vector<std::unique_ptr<QWidget>> windows;
        mall.Register(
            WindowIds::Banks, right,
            [&](QWidget *) {
                ++opened;
                windows.push_back(std::make_unique<QWidget>());
                windows.back()->show();
                return windows.back().get();
            },
            secondCopy ? TCopies::Many : TCopies::One);
        QVERIFY(mall.CanOpen(TLaunch(WindowIds::Banks)));
        QCOMPARE(mall.RightOf(WindowIds::Banks), right);
        for (int i = 0; i < 2; ++i) {
            if (refusal.isEmpty())
                QVERIFY(mall.Open(WindowIds::Banks));
            else
                QVERIFY_THROWS_EXCEPTION(EAbort, mall.Open(WindowIds::Banks));
        }
        QTEST(opened, "opened");
        QCOMPARE(messages->Messages.size(), refusal.isEmpty() ? 0 : 2);
        if (!refusal.isEmpty())
            QCOMPARE(messages->LastText(), QStringLiteral("\r\n") + refusal + u'\t');
        // A closed window is opened anew.
        if (opened == 1) {
            windows.back()->hide();
            mall.Open(WindowIds::Banks);
            QCOMPARE(opened, 2);
        }
        // The operator is global, so it is cleared again so that its login and rights do not reach
        // later tests.
        TheOperator().Clear();
    }

    // Rows of lists, trees and drop-down lists are as tall as the Chinese characters in
    // them, with the program's font: measured by the font's line height alone they overlap.
    void rowsAsTallAsTheirCharacters()
    {
        InstallProgramLook();
        const QString text = QStringLiteral("基本单位");
        // The height of the characters' own bounding box, which can exceed the font's line height
        // for these glyphs.
        const int glyphs = QFontMetrics(ProgramFont()).boundingRect(text).height();
        QListWidget list;
        list.addItems({text, text});
        QTreeWidget tree;
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        QComboBox editable;
        editable.setEditable(true);
        editable.addItems({text, text});
        QComboBox dropDown;
        dropDown.addItems({text, text});
        // The casts give the initializer list a single element type; the combo boxes contribute
        // their popup views.
        for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(&list),
                                        static_cast<QAbstractItemView *>(&tree),
                                        editable.view(), dropDown.view()}) {
            view->setFont(ProgramFont());
            // At least 2 pixels of room beyond the glyphs is required; the message names the view
            // class, the measured height and the glyph height.
            QVERIFY2(view->sizeHintForRow(0) >= glyphs + 2,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(view->metaObject()->className())
                                    .arg(view->sizeHintForRow(0)).arg(glyphs)));
        }
    }

    // Lines of a multi-line edit (a note, the drop-down lists of the options) are spaced by
    // the characters too, for text loaded and typed alike, without that counting as an edit.
    void memoLinesAsTallAsTheirCharacters()
    {
        InstallProgramLook();
        const int glyphs =
            QFontMetrics(ProgramFont()).boundingRect(QStringLiteral("基本单位")).height();
        QTextEdit memo;
        memo.setFont(ProgramFont());
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        QSignalSpy edits(&memo, &QTextEdit::textChanged);
        memo.setPlainText(QStringLiteral("个\n件\n千克"));
        // The flag is cleared as a caller would after loading, and the checks below require that
        // nothing run later by processEvents sets it again.
        memo.document()->setModified(false);
        QCoreApplication::processEvents();
        // Only the one change from setPlainText may be signalled, so adjusting the line spacing
        // must not emit textChanged.
        QCOMPARE(edits.size(), 1);
        QVERIFY(!memo.document()->isModified());
        // No undo steps means the spacing change is not recorded as an edit the user could undo.
        QCOMPARE(memo.document()->availableUndoSteps(), 0);
        // Returns the vertical distance between the tops of blocks first and first + 1 in the
        // document layout.
        const auto distance = [&memo](int first) {
            const QTextDocument *doc = memo.document();
            const auto *layout = doc->documentLayout();
            return layout->blockBoundingRect(doc->findBlockByNumber(first + 1)).top()
                - layout->blockBoundingRect(doc->findBlockByNumber(first)).top();
        };
        QVERIFY2(distance(0) >= glyphs + 2, qPrintable(QString::number(distance(0))));
        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, QStringLiteral("kg"));
        QCoreApplication::processEvents();
        // After Return and "kg" at the end, block 3 holds the typed line, so distance(2) measures
        // from "千克" to the typed line.
        QVERIFY2(distance(2) >= glyphs + 2, qPrintable(QString::number(distance(2))));
    }

    // Every window fits the available area of the screen, title bar included.
    void fitInto_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 0, 1024, 740);
        QTest::newRow("inside") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
        // A frame larger than the 1024×740 area in both directions is cut down to the whole area.
        QTest::newRow("designer too large") << QRect(300, 200, 1248, 852) << area;
        QTest::newRow("title bar above") << QRect(100, -28, 388, 332)
                                         << QRect(100, 0, 388, 332);
        QTest::newRow("taller than the screen") << QRect(20, 10, 988, 792)
                                                << QRect(20, 0, 988, 740);
        // The frame is moved back in, not shrunk: x = 1024 − 400 = 624 and y = 740 − 300 = 440.
        QTest::newRow("off the right") << QRect(900, 500, 400, 300) << QRect(624, 440, 400, 300);
    }
    void fitInto()
    {
        QFETCH(QRect, frame);
        QTEST(FitInto(frame, QRect(0, 0, 1024, 740)), "fitted");
    }
    // A window opened where another one already is moves on until its corner is free.
    void clearOf_data()
    {
        QTest::addColumn<QList<QPoint>>("taken");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("free") << QList<QPoint>{{300, 300}} << QPoint(100, 100);
        QTest::newRow("on another") << QList<QPoint>{{100, 100}} << QPoint(124, 124);
        // A corner within a few pixels of a taken one counts as taken, so it moves on by the same
        // 24-pixel step.
        QTest::newRow("a few pixels off") << QList<QPoint>{{103, 98}} << QPoint(124, 124);
        QTest::newRow("a cascade already open")
            << QList<QPoint>{{100, 100}, {124, 124}, {148, 148}} << QPoint(172, 172);
    }
    void clearOf()
    {
        QFETCH(QList<QPoint>, taken);
        QTEST(ClearOf(QPoint(100, 100), taken), "placed");
        // However crowded the screen, placing ends.
        QList<QPoint> crowded;
        for (int i = 0; i < 100; ++i)
            crowded.append(QPoint(100 + 24 * i, 100 + 24 * i));
        // The cascade stops at 580 = 100 + 20 × 24, although corners are taken well beyond it, so
        // placing gives up after 20 steps.
        QCOMPARE(ClearOf(QPoint(100, 100), crowded), QPoint(580, 580));
    }
    void twoWindowsAtOneCursorDoNotCover()
    {
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        // Both windows have the same name and owner, so any position remembered per name or taken
        // from the cursor would put them in one spot without ClearOf.
        TWinFrm first(&owner, QStringLiteral("ListFrm"));
        TWinFrm second(&owner, QStringLiteral("ListFrm"));
        first.resize(300, 200);
        second.resize(300, 200);
        first.show();
        second.show();
        QVERIFY(first.frameGeometry().topLeft() != second.frameGeometry().topLeft());
    }
    // A list or bill window is kept above the main window that owns it: a window of the
    // dialog type, transient for its owner, with the buttons of a normal window.
    void winFrmStaysAboveItsOwner()
    {
        QWidget owner;
        owner.show();
        TWinFrm window(&owner, QStringLiteral("ListFrm"));
        // show() creates the native window; before that, windowHandle() would be null.
        window.show();
        QCOMPARE(window.windowType(), Qt::Dialog);
        QCOMPARE(window.windowHandle()->transientParent(), owner.windowHandle());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        QVERIFY(!window.isModal());
    }

    void windowOpensInsideTheScreen()
    {
        TaFrm form(nullptr, QStringLiteral("BigFrm"));
        // Cursor placement is turned off so that the off-screen move below is what show() has to
        // correct.
        form.PlaceAtCursorOnShow = false;
        form.resize(1240, 820);
        form.move(300, -40);
        form.show();
        const QRect area = form.screen()->availableGeometry();
        QVERIFY2(area.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form.frameGeometry().x())
                                .arg(form.frameGeometry().y()).arg(form.width())
                                .arg(form.height())));
        // frameGeometry includes the title bar, and geometry is the client area, so both the frame
        // and the client top must lie inside the available area.
        QVERIFY(form.geometry().top() >= area.top());
    }
};

OPENBUY_TEST_MAIN(new TstShellBase)

#include "tst_shell_base.moc"
