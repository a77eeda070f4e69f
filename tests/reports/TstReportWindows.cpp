/*
 * Drives the report windows through Qt Test: the template chooser TReporterFrm, the designer
 * TReportDesignerFrm, the preview TReportPreviewFrm, the ReporterPlacement function and the rights
 * checks in front of them. init gives each test a fresh full database logged in as sa, with
 * standard templates registered and report windows installed, and cleanup drops it again. Windows
 * that run modally are inspected through OnNextModal, which must be armed before the call that
 * opens them because that call blocks in the dialog's own loop. TScriptedMessageScope is set with
 * Inputs and Answers before each prompt and read back through Messages and LastText, and Shot
 * saves grabs to /tmp for viewing by eye.
 */
#include "TstReportWindows.h"

#include "ReportFixture.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "reports/Barcode.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include "reports/ReportLayout.h"
#include "reports/StandardTemplates.h"
#include "reports/ui/DesignCanvas.h"
#include "reports/ui/ReportDesignerFrm.h"
#include "reports/ui/ReportPreviewFrm.h"
#include "reports/ui/ReporterFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Runs the check on the next modal window that opens, then closes that window.
void OnNextModal(std::function<void(QWidget *)> check)
{
    // A repeating timer is used because the modal widget only exists once the blocking call has
    // entered its loop; it lives on the heap since OnNextModal returns long before that.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopping and scheduling deletion before check runs keeps a modal opened from inside
        // check from being caught by this same timer.
        timer->stop();
        timer->deleteLater();
        check(modal);
        // A failing QVERIFY inside check only returns from the lambda, so the dialog is still
        // rejected here and the test's blocking call returns; a dialog that check already closed
        // is left alone.
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    timer->start();
}

void Shot(QWidget *w, const QString &name)
{
    // The saved file is reports-<name>.png under /tmp and the result of save is not checked.
    w->grab().save(QStringLiteral("/tmp/reports-%1.png").arg(name));
}

// Item texts in list order, so comparisons also check the chooser's sorting.
QStringList Titles(const QListWidget *list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles.append(list->item(i)->text());
    return titles;
}

QList<QStringList> PageTexts(TReportLayout &layout)
{
    // LayoutAll comes first so PageCount covers every page, not only those laid out so far.
    layout.LayoutAll();
    QList<QStringList> pages;
    for (int i = 0; i < layout.PageCount(); ++i) {
        QStringList texts;
        // Each primitive becomes text|x,y,width,height, so two layouts compare equal only when
        // every page holds the same texts in the same rectangles and order.
        for (const TPagePrimitive &p : layout.Page(i).Items)
            texts.append(QStringLiteral("%1|%2,%3,%4,%5").arg(p.Text).arg(p.Rect.x())
                             .arg(p.Rect.y()).arg(p.Rect.width()).arg(p.Rect.height()));
        pages.append(texts);
    }
    return pages;
}
} // namespace

// Runs before every test slot, so each test starts with its own database and sa logged in.
void TstReportWindows::init()
{
    RegisterStandardTemplates();
    m_db = std::make_unique<TTestDatabase>();
    m_db->CreateFull();
    // sa with an empty password; the rights test switches to other operators itself.
    LoginAs(QStringLiteral("sa"), QString());
    InstallReportWindows();
}

// Dropping the database after each slot keeps one test's templates out of the next.
void TstReportWindows::cleanup() { m_db.reset(); }

void TstReportWindows::placement_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected");
    const QSize w(400, 300);
    // With a 400 × 300 window the expected spot is the cursor minus (200, 75): 800 - 200 = 600 and
    // 400 - 75 = 325.
    QTest::newRow("middle") << w << QPoint(800, 400) << QPoint(600, 325);
    // 50 - 200 and 20 - 75 are negative, and the row expects both coordinates to stop at 10.
    QTest::newRow("near the top left") << w << QPoint(50, 20) << QPoint(10, 10);
    // 950 - 75 = 875 would put the bottom at 1175, past the 1080 screen, so the row expects the
    // window centred: (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
    QTest::newRow("too low: centred") << w << QPoint(800, 950) << QPoint(760, 390);
    // 1800 - 200 = 1600 would end at 2000, past 1920, so the row again expects the centred (760,
    // 390).
    QTest::newRow("too far right: centred") << w << QPoint(1800, 400) << QPoint(760, 390);
}

void TstReportWindows::placement()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    QCOMPARE(ReporterPlacement(window, cursor, QRect(0, 0, 1920, 1080)), expected);
}

void TstReportWindows::chooserCreatesRenamesDeletes()
{
    TScriptedMessageScope messages;
    auto lines = BillLines();
    TProjRep rep;
    AddBillVariables(rep);
    rep.AddDataSets({lines.get()});
    // Chooser for print site 1001; at first it lists only the standard layout.
    TReporterFrm chooser(rep, 1001, true);
    chooser.show();
    QCOMPARE(Titles(chooser.List()), QStringList({"标准格式"}));
    Shot(&chooser, QStringLiteral("chooser"));

    // Inputs feed the name prompt and Answers the yes/no question after it; no builds the template
    // from an empty page.
    messages->Inputs = {QStringLiteral("B 空白")};
    messages->Answers = {false};                // from an empty page
    chooser.NewClicked();
    // The list is kept sorted by title, so the new B entry comes before the standard one and is
    // the one selected.
    QCOMPARE(Titles(chooser.List()), QStringList({"B 空白", "标准格式"}));
    QCOMPARE(chooser.SelectedTitle(), QStringLiteral("B 空白"));
    const int blank = chooser.SelectedId();

    messages->Inputs = {QStringLiteral("A 标准")};
    messages->Answers = {true};                 // from the standard layout of the data
    chooser.NewClicked();
    TRep check;
    // Loading by id shows what was stored: the one made from the standard layout has objects but
    // no auto objects, the blank one has none.
    check.LoadTemplate(chooser.SelectedId());
    QVERIFY(!check.Report().IsEmpty());
    QVERIFY(!check.Report().HasAutoObjects());  // made for the data at hand
    check.LoadTemplate(blank);
    QVERIFY(check.Report().IsEmpty());

    // Row 1 is the blank template, since the A entry went in ahead of it; after the rename it
    // moves to its new place by title but stays selected, so the id is unchanged.
    chooser.List()->setCurrentRow(1);
    messages->Inputs = {QStringLiteral("C 改名")};
    chooser.RenameClicked();
    QCOMPARE(Titles(chooser.List()), QStringList({"A 标准", "C 改名", "标准格式"}));
    QCOMPARE(chooser.SelectedId(), blank);

    // Answering no to the delete question keeps all three entries, and the question names the
    // selected title.
    messages->Answers = {false};
    chooser.DeleteClicked();
    QCOMPARE(chooser.List()->count(), 3);
    QCOMPARE(messages->LastText(), QStringLiteral("确定要删除C 改名吗?"));
    // Deletes with yes until the list is empty, the standard entry included.
    while (chooser.List()->count() > 0) {
        messages->Answers = {true};
        chooser.DeleteClicked();
    }
    // With nothing selected, Preview and Design each only show a message, two messages after the
    // reset.
    messages->Reset();
    chooser.PreviewClicked();
    QVERIFY(messages->LastText().contains(QStringLiteral("请先从左框列表中选中您要操作的项目.")));
    chooser.DesignClicked();
    QCOMPARE(messages->Messages.size(), 2);
}

void TstReportWindows::designSaveAndPreview()
{
    TScriptedMessageScope messages;
    auto lines = BillLines();
    TProjRep rep;
    AddBillVariables(rep);
    rep.AddDataSets({lines.get()});
    TReporterFrm chooser(rep, 1001, true);
    // Id of the entry selected on opening, under which the designer saves and from which loaded
    // reloads.
    const int id = chooser.SelectedId();
    TReportTemplate designed;
    // Armed before DesignClicked, since that call stays in the designer's loop until the check's
    // dialog is rejected.
    OnNextModal([&](QWidget *w) {
        auto *designer = qobject_cast<TReportDesignerFrm *>(w);
        QVERIFY(designer);
        // The designer opens on the standard layout already expanded into plain objects.
        QVERIFY(!designer->Model().Template().HasAutoObjects());
        designer->Canvas()->SelectBand(0);
        const TObjectRef ref = designer->AddObject(TObjectKind::Barcode, QStringLiteral("[Code]"));
        designer->Model().MoveObject(ref, 150, 0);
        Shot(designer, QStringLiteral("designer"));
        // Saved before the copy is taken, so designed is exactly what went into storage.
        designer->Save();
        designed = designer->Model().Template();
    });
    chooser.DesignClicked();
    QVERIFY(!designed.IsEmpty());
    // Closing after Save showed no message, so no save question was asked.
    QVERIFY(messages->Messages.isEmpty());

    // Loaded again, the saved template lays out the same pages as the designer's.
    TProjRep loaded;
    AddBillVariables(loaded);
    loaded.AddDataSets({lines.get()});
    loaded.LoadTemplate(id);
    // The reloaded template must equal the designer's copy, and the page texts below show that
    // both also lay out alike.
    QVERIFY(loaded.Report() == designed);
    TReportLayout fromDesigner(designed, rep.Context());
    QCOMPARE(PageTexts(*loaded.CreateLayout()), PageTexts(fromDesigner));

    int pages = 0;
    OnNextModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreviewFrm *>(w);
        QVERIFY(preview);
        pages = preview->Layout().PageCount();
        Shot(preview, QStringLiteral("preview"));
    });
    chooser.PreviewClicked();
    // The bill data fits on one page.
    QCOMPARE(pages, 1);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));     // the chooser closes after it
}

void TstReportWindows::designerEditsWithMouseAndKeys()
{
    TScriptedMessageScope messages;
    auto lines = BillLines();
    TRep rep;
    rep.AddDataSets({lines.get()});
    TReportDesignerFrm designer(rep);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    TDesignModel &model = designer.Model();
    const TReportTemplate &t = model.Template();
    int data = 0;
    // Index of the first MasterData band of the template the designer opened with; the loop relies
    // on one being there.
    while (t.Bands[data].Kind != TBandKind::MasterData)
        ++data;
    TDesignCanvas *canvas = designer.Canvas();
    canvas->SelectBand(data);
    const TObjectRef ref = designer.AddObject(TObjectKind::Text, QStringLiteral("[d0.WareName]"));
    // A new object starts at the band's origin, 30 × 6 mm.
    QCOMPARE(model.Object(ref).Rect, QRectF(0, 0, 30, 6));
    // Drag the object 20 mm to the right.
    const QPoint from = canvas->ToWidget(data, QPointF(10, 3));
    const QPoint to = from + QPoint(int(20 * canvas->PixelsPerMm()), 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // The move event is built by hand so it carries Qt::LeftButton as held, which makes it a drag
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    QCOMPARE(model.Object(ref).Rect, QRectF(20, 0, 30, 6));
    // Arrow keys move by the grid, with Shift they resize.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(model.Object(ref).Rect, QRectF(21, 0, 31, 6));
    // The properties panel marks an object to stretch with its band.
    QCheckBox *stretch = nullptr;
    // Looks the stretch-with-band box up by its caption; for a text object it must start enabled
    // and unchecked.
    for (QCheckBox *box : designer.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("随栏伸展"))
            stretch = box;
    QVERIFY(stretch && stretch->isEnabled() && !stretch->isChecked());
    stretch->click();
    QVERIFY(model.Object(ref).Stretch);
    Shot(&designer, QStringLiteral("designer-stretch"));
    // The stretch flag is written into the template XML as stretch="1".
    QVERIFY(model.Template().ToXml().contains("stretch=\"1\""));
    // The first Ctrl+Z takes back the stretch, and the checkbox follows the model.
    QTest::keyClick(&designer, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!model.Object(ref).Stretch);
    QVERIFY(!stretch->isChecked());
    // Undo through the designer's shortcut.
    QTest::keyClick(&designer, Qt::Key_Z, Qt::ControlModifier);
    // The second undo takes back only the Shift+Right resize and keeps the grid move.
    QCOMPARE(model.Object(ref).Rect, QRectF(21, 0, 30, 6));
    // Delete removes the selected object from the model.
    QTest::keyClick(canvas, Qt::Key_Delete);
    QVERIFY(!model.Contains(ref));
    messages->Answers = {false};                // closing: do not save
    designer.reject();
    // Only the save question was shown on closing.
    QCOMPARE(messages->Messages.size(), 1);
}

void TstReportWindows::designerAsksOnlyAfterAChange()
{
    TScriptedMessageScope messages;
    auto lines = BillLines();
    TRep rep;
    rep.AddDataSets({lines.get()});
    {
        // The standard layout is expanded into objects on opening; that is not an edit.
        TReportDesignerFrm designer(rep);
        QVERIFY(!designer.Model().Modified());
        designer.reject();
        QVERIFY(messages->Messages.isEmpty());
    }
    TReportDesignerFrm designer(rep);
    designer.Canvas()->SelectBand(0);
    // Adding any object marks the model modified, so closing asks; answering no discards the
    // change.
    designer.AddObject(TObjectKind::Text, QStringLiteral("备注"));
    messages->Answers = {false};
    designer.reject();
    QCOMPARE(messages->Messages.size(), 1);
    QVERIFY(messages->LastText().contains(QStringLiteral("报表已修改, 要保存吗?")));
}

void TstReportWindows::designerDrawsBarcodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("shown");         // the value the symbol on the page encodes
    QTest::newRow("variable of the print site") << "Code128" << "[Code]" << "AR26120007";
    QTest::newRow("field of the first line") << "QR" << "[d0.WareCode] [d0.WareName]"
                                             << "W001 不锈钢螺栓M8";
    QTest::newRow("text as it stands") << "Code39" << "AR-0001" << "AR-0001";
    // Rows whose expression cannot be resolved, or whose value EAN13 refuses, expect the
    // symbology's BarcodeSample instead of an error.
    QTest::newRow("unknown variable: sample") << "Code128" << "[NoSuchVar]"
                                              << BarcodeSample("Code128");
    QTest::newRow("data the symbology refuses: sample") << "EAN13" << "[Code]"
                                                        << BarcodeSample("EAN13");
}

void TstReportWindows::designerDrawsBarcodes()
{
    QFETCH(QString, type);
    QFETCH(QString, data);
    QFETCH(QString, shown);
    auto lines = BillLines();
    TProjRep rep;
    AddBillVariables(rep);
    rep.AddDataSets({lines.get()});
    rep.Report() = StandardTemplate(1001);
    TReportDesignerFrm designer(rep);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    TDesignCanvas *canvas = designer.Canvas();
    canvas->SelectBand(0);
    const TObjectRef ref = designer.AddObject(TObjectKind::Barcode, data);
    TReportObject o = designer.Model().Object(ref);
    // The object is changed on a copy and written back through SetObject.
    o.BarcodeType = type;
    o.Rect = QRectF(135, 0, 45, 15);
    designer.Model().SetObject(ref, o);
    // The canvas must draw exactly the image BarcodeImage gives for the expected value.
    const QImage expected = BarcodeImage(type, shown);
    QVERIFY(!expected.isNull());
    QCOMPARE(canvas->ObjectImage(ref), expected);
    // A preview runs the print site's data to its end; the page still shows the first line.
    TReportLayout preview(designer.Model().Template(), rep.Context());
    preview.LayoutAll();
    QCOMPARE(canvas->ObjectImage(ref), expected);
    // On the page: the symbol's bars, not a box with the expression in it.
    const QPoint topLeft = canvas->ToWidget(0, o.Rect.topLeft());
    // A square as tall as the object in pixels, inset 2 px from each edge of the object's
    // rectangle.
    const int side = int(o.Rect.height() * canvas->PixelsPerMm()) - 4;
    const QImage symbol = canvas->grab(QRect(topLeft + QPoint(2, 2), QSize(side, side)))
                              .toImage();
    int dark = 0;
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x)
            dark += qGray(symbol.pixel(x, y)) < 100;
    // More than a quarter of the sampled pixels must be dark (gray below 100); on failure the
    // count is printed.
    QVERIFY2(dark > symbol.width() * symbol.height() / 4, qPrintable(QString::number(dark)));
    // Grabs are saved only for rows that show real data, not the sample.
    if (!shown.startsWith(BarcodeSample(type)))
        Shot(&designer, QStringLiteral("designer-") + type);
}

void TstReportWindows::previewPagesAndExports()
{
    TScriptedMessageScope messages;
    // 400 goods rows give many pages, and the last row's name must reach the PDF.
    auto list = GoodsList(400);
    TRep rep;
    rep.AddDataSets({list.get()});
    rep.Report() = StandardTemplate(1027);
    TReportPreviewFrm preview(rep.CreateLayout());
    QCOMPARE(preview.Layout().PageCount(), 1);  // only the first page before the loop runs
    // QTRY_VERIFY keeps the event loop running until the rest of the pages are laid out.
    QTRY_VERIFY(preview.Layout().Finished());
    const int pages = preview.Layout().PageCount();
    QVERIFY(pages > 5);
    // Asking for a page past the end leaves the preview on the last one; CurrentPage is
    // zero-based, hence pages - 1.
    preview.ShowPage(pages + 3);
    QCOMPARE(preview.CurrentPage(), pages - 1);
    preview.SetZoom(1.5);
    QTemporaryDir dir;
    // The PDF text must hold the name of the last row, so every page was written.
    QVERIFY(preview.ExportTo(TReportPreviewFrm::TExport::Pdf, dir.filePath("l.pdf")));
    QVERIFY(PdfText(dir.filePath("l.pdf")).contains(QStringLiteral("货品400")));
    QVERIFY(preview.ExportTo(TReportPreviewFrm::TExport::Jpeg, dir.filePath("l.jpg")));
    // JPEG export writes one numbered file per page; the last one, l_<pages>.jpg, must exist.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("l_%1.jpg").arg(pages))));
    // A target folder that does not exist makes the export fail, and the message names the file.
    QVERIFY(!preview.ExportTo(TReportPreviewFrm::TExport::Rtf, dir.filePath("x/y/l.rtf")));
    QVERIFY(messages->LastText().contains(QStringLiteral("l.rtf")));
}

void TstReportWindows::rights()
{
    TScriptedMessageScope messages;
    // Rights strings list ids between commas; with only 10003 the refusal message names 10002.
    LoginAs(QStringLiteral("clerk"), QStringLiteral(",10003,"));
    TProjRep rep;
    // Without that right both entries throw EAbort instead of opening anything.
    QVERIFY_THROWS_EXCEPTION(EAbort, ShowReporter(rep, 1001));
    QVERIFY(messages->LastText().contains(QStringLiteral("10002")));
    QVERIFY_THROWS_EXCEPTION(EAbort, PrintDataSets({}, 1001));

    LoginAs(QStringLiteral("clerk"), QStringLiteral(",10002,"));
    bool designEnabled = true;
    int listed = 0;
    // Armed before PrintDataSets, which opens the chooser modally.
    OnNextModal([&](QWidget *w) {
        auto *chooser = qobject_cast<TReporterFrm *>(w);
        QVERIFY(chooser);
        // With 10002 alone every designing action must be disabled, and the list holds only the
        // standard entry.
        designEnabled = chooser->NewAction()->isEnabled()
                     || chooser->DesignAction()->isEnabled()
                     || chooser->RenameAction()->isEnabled()
                     || chooser->DeleteAction()->isEnabled();
        listed = chooser->List()->count();
    });
    auto lines = BillLines();
    PrintDataSets({lines.get()}, 1001);
    QVERIFY(!designEnabled);
    QCOMPARE(listed, 1);
}
