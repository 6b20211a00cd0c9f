/*
 * Tests for the platform's form and grid widgets: the amount edit box, a bounded integer spin box,
 * animated and still picture labels, a zoomable viewer, a busy spinner, a proportional picture
 * box, a split button, the save-file dialog run through the modal hook, a picture-rows view and
 * the search for the Turkish Qt catalogue. Pictures are PNG bytes encoded in memory by png() or
 * GIF bytes from the gifmaker helper. Only the catalogue test writes files, and it writes them
 * into temporary folders.
 */
#include "widgets_gif.h"

#include "platform/grid/picturerows.h"
#include "platform/grid/widgets.h"
#include "platform/seams.h"
#include "platform/translations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMovie>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace pel;

namespace {
// Encodes a solid w by h image as PNG bytes in memory, for tests that feed widgets raw picture
// data.
QByteArray png(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}
} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amountBoxShowsAndReads_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // Each row gives an optional display pattern, the typed text, the value expected after
        // commit and the text shown then. The box starts at 7 each time.
        QTest::newRow("grouped") << "" << "1234567,5" << 1234567.5 << "1.234.567,50";
        // Amounts show two decimals by default, and halves are rounded away from zero.
        QTest::newRow("rounds half away") << "" << "2,345" << 2.35 << "2,35";
        QTest::newRow("typed with separators") << "" << "1.234,56" << 1234.56 << "1.234,56";
        QTest::newRow("negative") << "" << "-12,5" << -12.5 << "-12,50";
        QTest::newRow("suffix kept while editing") << ",0.00 TL;-,0.00 TL" << "45,5 TL" << 45.5
                                                   << "45,50 TL";
        QTest::newRow("negative section") << ",0.00 TL;-,0.00 TL" << "-3" << -3.0 << "-3,00 TL";
        QTest::newRow("point as decimal sign") << "" << "12.5" << 12.5 << "12,50";
        // A text that is no amount keeps the earlier value of 7 and leaves the typed text in place
        // for correction.
        QTest::newRow("no number keeps the value and the text") << "" << "abc" << 7.0 << "abc";
        // Blank text commits as zero and is reformatted.
        QTest::newRow("emptied is zero") << "" << " " << 0.0 << "0,00";
    }
    void amountBoxShowsAndReads()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        AmountBox box;
        box.setNumberLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        if (!pattern.isEmpty())
            box.setDisplayPattern(pattern);
        // setValue runs before the typing so that a refused text has a known value to keep.
        box.setValue(7);
        box.setText(typed);
        box.commit();
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
    }

    // The value follows the typing; a text that is no amount is refused once
    // with its message and stays for the user to correct.
    void amountBoxFollowsTypingAndRefuses()
    {
        AmountBox box;
        box.setNumberLocale(QLocale::c());
        box.show();
        box.setFocus();
        QSignalSpy changed(&box, &AmountBox::valueChanged);
        QSignalSpy refused(&box, &AmountBox::refused);
        box.selectAll();
        QTest::keyClicks(&box, QStringLiteral("12,5"));
        QCOMPARE(box.value(), 12.5);
        QCOMPARE(box.text(), QStringLiteral("12,5")); // not reformatted while typed
        // The texts "1", "12", "12," and "12,5" are typed in turn. "12," reads as 12 again and
        // sends no signal, so only three changes are counted.
        QCOMPARE(changed.count(), 3);                 // 1, 12, 12.5 ("12," is 12)
        QTest::keyClick(&box, Qt::Key_Return);
        // Return commits the text and reformats it with the C locale's two decimals.
        QCOMPARE(box.text(), QStringLiteral("12.50"));
        box.selectAll();
        QTest::keyClicks(&box, QStringLiteral("1,2,3"));
        QCOMPARE(box.value(), 1.2); // "1,2" was readable on the way
        QVERIFY(!box.isAcceptable());
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.at(0).at(0).toString().startsWith(QStringLiteral("\"1,2,3\" tutarı anlaşılamadı")));
        QCOMPARE(box.text(), QStringLiteral("1,2,3"));
        // A second commit of the same refused text does not repeat the message.
        QVERIFY(!box.commit()); // told once for this text
        QCOMPARE(refused.count(), 1);
        QTest::keyClick(&box, Qt::Key_Return); // Enter tells again
        QCOMPARE(refused.count(), 2);
        QCOMPARE(box.value(), 1.2);
    }

    void amountBoxRangeAndReadOnly()
    {
        AmountBox box;
        box.setNumberLocale(QLocale::c());
        box.setRange(0, 100);
        QSignalSpy changed(&box, &AmountBox::valueChanged);
        box.setText(QStringLiteral("150"));
        box.commit();
        // A value above the range is clamped to 100 on commit, and setValue clamps -5 to 0. Each
        // clamp counts as one change.
        QCOMPARE(box.value(), 100.0);
        box.setValue(-5);
        QCOMPARE(box.value(), 0.0);
        QCOMPARE(box.text(), QStringLiteral("0.00"));
        QCOMPARE(changed.count(), 2);
        box.setReadOnly(true);
        box.setText(QStringLiteral("55"));
        // In read-only mode, setText and commit leave the value and its text as they were.
        box.commit();
        QCOMPARE(box.value(), 0.0);
        QCOMPARE(box.text(), QStringLiteral("0.00"));
    }

    void spinBoxKeepsItsBounds()
    {
        // Values outside 1 to 1000 are clamped, and stepUp at the top stays at 1000.
        IntSpinBox s(1, 1000, 1);
        QCOMPARE(s.value(), 1);
        s.setValue(0);
        QCOMPARE(s.value(), 1);
        s.setValue(5000);
        QCOMPARE(s.value(), 1000);
        s.stepUp();
        QCOMPARE(s.value(), 1000);
    }

    void gifPictureAnimatesFromBytes()
    {
        const QByteArray gif = gifmaker::twoFrameGif(20, 10);
        GifPicture g;
        QVERIFY(g.setPictureData(gif));
        QCOMPARE(g.pictureSize(), QSize(20, 10));
        QCOMPARE(g.frameCount(), 2);
        QVERIFY(g.isAnimated());
        QVERIFY(g.movie());
        // height follows the picture: its own when centred, by width when stretched
        g.resize(200, 50);
        g.setAutoHeight(true);
        QCOMPARE(g.height(), 10);
        g.setStretch(true);
        QVERIFY(g.hasScaledContents());
        // When stretched, the height follows the width: 200 * 10 / 20 = 100.
        QCOMPARE(g.height(), 100);
        g.stop();
        QVERIFY(!g.isAnimated());
        // a still picture and bytes that are none
        QVERIFY(g.setPictureData(png(8, 4, Qt::red)));
        QCOMPARE(g.frameCount(), 1);
        // The 8 by 4 PNG, still stretched to a width of 200, also gives 200 * 4 / 8 = 100.
        QCOMPARE(g.height(), 100);
        QVERIFY(!g.setPictureData(QByteArray("not a picture")));
        // Bytes that are no picture are refused, and the previous picture is dropped as well.
        QVERIFY(!g.hasPicture());
        QVERIFY(!g.setPictureData({}));
    }

    void zoomViewerZoomsAndReportsClicks()
    {
        ZoomPictureViewer v;
        v.resize(300, 300);
        QVERIFY(v.setPictureData(png(40, 20, Qt::blue)));
        QCOMPARE(v.shownSize(), QSize(40, 20));
        QSignalSpy zoomed(&v, &ZoomPictureViewer::zoomChanged);
        // At slider value 250, the 40 by 20 picture is shown at 100 by 50, and the label is
        // resized to match.
        v.slider()->setValue(250);
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(v.shownSize(), QSize(100, 50));
        QCOMPARE(v.pictureLabel()->size(), QSize(100, 50));
        v.setZoom(1000);
        // The zoom is capped at 400.
        QCOMPARE(v.zoom(), 400);
        v.show();
        QSignalSpy clicked(&v, &ZoomPictureViewer::clicked);
        QTest::mouseClick(v.pictureLabel(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!v.setPictureData("x"));
        // A failed load clears the picture.
        QVERIFY(v.picture().isNull());
    }

    void busyIndicatorTurnsWhileShown()
    {
        QWidget host;
        auto* b = new BusyIndicator(&host);
        host.show();
        QVERIFY(b->isSpinning());
        const int step = b->step();
        // QTRY_VERIFY runs the event loop until the step changes or the timeout passes, so the
        // step must advance on its own while the indicator is shown.
        QTRY_VERIFY(b->step() != step);
        b->hide();
        QVERIFY(!b->isSpinning());
    }

    void pictureBoxCentresProportionally()
    {
        PictureBox box;
        box.resize(200, 100);
        box.setPicture(QImage(40, 20, QImage::Format_RGB32));
        // 40 by 20 fits without scaling and is centred: (200 - 40) / 2 = 80 and (100 - 20) / 2 =
        // 40.
        QCOMPARE(box.pictureRect(), QRect(80, 40, 40, 20));
        QImage big(400, 100, QImage::Format_RGB32);
        big.fill(Qt::green);
        box.setPicture(big);
        // 400 by 100 is scaled by 200 / 400 to 200 by 50 and centred vertically at (100 - 50) / 2
        // = 25.
        QCOMPARE(box.pictureRect(), QRect(0, 25, 200, 50));
        QPixmap pm(box.size());
        pm.fill(Qt::white);
        box.render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage shot = pm.toImage();
        // The centre pixel lies inside the picture, and row 5 lies in the band above it, which
        // stays the white background.
        QCOMPARE(QColor(shot.pixel(100, 50)), QColor(Qt::green));
        QCOMPARE(QColor(shot.pixel(100, 5)), QColor(Qt::white));
    }

    void splitButtonHasADropDownMenu()
    {
        SplitButton b(QStringLiteral("Excel Kaydet"));
        QAction* a = b.addMenuItem(QStringLiteral("PDF Al"));
        QCOMPARE(b.popupMode(), QToolButton::MenuButtonPopup);
        // The drop-down menu is the button's own QToolButton menu, and a click on the main part
        // still emits clicked.
        QCOMPARE(b.menu(), b.dropDownMenu());
        QCOMPARE(b.dropDownMenu()->actions().value(0), a);
        QSignalSpy pressed(&b, &QToolButton::clicked);
        b.click();
        QCOMPARE(pressed.count(), 1);
    }

    void saveDialogGoesThroughTheModalSeam()
    {
        // Name|pattern pairs become "name (pattern)" entries joined by ";;", and a ";" inside a
        // pattern becomes a space.
        QCOMPARE(qtFileFilter(QStringLiteral("Excel|*.xls*")), QStringLiteral("Excel (*.xls*)"));
        QCOMPARE(qtFileFilter(QStringLiteral("PDF|*.pdf|Hepsi|*.*;*")),
                 QStringLiteral("PDF (*.pdf);;Hepsi (*.* *)"));
        QString caption;
        bool native = true;
        // The hook stands in for the dialog's modal run. It records the caption and the native
        // flag, picks a file and accepts without showing anything.
        setModalHook([&](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            caption = fd->windowTitle();
            native = !fd->testOption(QFileDialog::DontUseNativeDialog);
            fd->selectFile(QStringLiteral("/tmp/belge"));
            return int(QDialog::Accepted);
        });
        QCOMPARE(askSaveFileName(nullptr, QStringLiteral("Kaydet"), QStringLiteral("PDF|*.pdf"),
                                 QStringLiteral("pdf")),
                 QStringLiteral("/tmp/belge.pdf"));
        QCOMPARE(caption, QStringLiteral("Kaydet"));
        // The dialog is set to Qt's own file dialog rather than the native one.
        QVERIFY(!native);
        setModalHook([](QDialog&) { return int(QDialog::Rejected); });
        // A rejected dialog yields an empty name.
        QCOMPARE(askSaveFileName(nullptr, {}, {}), QString());
        // An empty hook restores normal modal runs for later tests.
        setModalHook({});
    }

    void pictureRowsHoldPicturesAndTexts()
    {
        // The column names given here let text() read a cell by name as well as by index.
        PictureRowsView v({QStringLiteral("baslik"), QStringLiteral("arama")});
        v.resize(500, 600);
        QCOMPARE(v.verticalHeader()->defaultSectionSize(), 405);
        QVERIFY(v.horizontalHeader()->isHidden());
        QVERIFY(v.verticalHeader()->isHidden());
        QCOMPARE(v.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
        QVERIFY(!v.isSortingEnabled());
        QVERIFY(!v.horizontalHeader()->sectionsMovable());
        QCOMPARE(v.editTriggers(), QAbstractItemView::NoEditTriggers);
        v.appendRow(png(100, 50, Qt::red), {QStringLiteral("Kampanya"), QStringLiteral("#KAMPANYA#")});
        // Empty bytes and bytes that are not a picture still add a row, with a null picture.
        v.appendRow(QByteArray(), {QStringLiteral("Boş"), QStringLiteral("  ")});
        v.appendRow(QByteArray("bozuk"), {QStringLiteral("Bozuk"), QStringLiteral("ABC123")});
        QCOMPARE(v.rowCount(), 3);
        QCOMPARE(v.picture(0).size(), QSize(100, 50));
        QVERIFY(v.picture(1).isNull());
        QVERIFY(v.picture(2).isNull());
        QCOMPARE(v.text(0, QStringLiteral("arama")), QStringLiteral("#KAMPANYA#"));
        QCOMPARE(v.text(2, 0), QStringLiteral("Bozuk"));
        // A row beyond the three gives an empty string rather than failing.
        QCOMPARE(v.text(5, 0), QString());
        // The first appended row gets the focus.
        QCOMPARE(v.focusedRow(), 0);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QSignalSpy dbl(&v, &PictureRowsView::rowDoubleClicked);
        const QPoint p = v.visualRect(v.model()->index(1, 0)).center();
        QVERIFY(p.y() > 0);
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, p);
        // A click and then a double click on row 1 emit one rowDoubleClicked and move the focus to
        // that row.
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(v.focusedRow(), 1);
        v.clearRows();
        QCOMPARE(v.rowCount(), 0);
        // clearRows also drops the focused row.
        QVERIFY(!v.hasFocusedRow());
    }

    void qtTurkishComesFromTheFirstFolderThatHasIt()
    {
        QTemporaryDir none, other, first;
        // an empty catalogue is enough for the search
        const QByteArray magic("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);
        // The folders other and first hold the Turkish file. none holds only another language, so
        // it must not count.
        for (QTemporaryDir* d : {&other, &first}) {
            QFile f(d->filePath(QStringLiteral("qtbase_tr.qm")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(magic);
        }
        QFile wrongLanguage(none.filePath(QStringLiteral("qtbase_de.qm")));
        QVERIFY(wrongLanguage.open(QIODevice::WriteOnly));
        wrongLanguage.write(magic);
        wrongLanguage.close();
        // A folder without the Turkish catalogue yields an empty path.
        QCOMPARE(pel::installQtTurkish({none.path()}), QString());
        // Folders are tried in order. The empty path and none are skipped, and first wins over
        // other even though both have the file.
        QCOMPARE(pel::installQtTurkish({QString(), none.path(), first.path(), other.path()}),
                 QDir::cleanPath(first.filePath(QStringLiteral("qtbase_tr.qm"))));
        const QStringList folders = pel::qtTranslationFolders();
        QCOMPARE(folders.value(0), QCoreApplication::applicationDirPath() + "/translations");
        // The application's own translations folder is searched before the library's.
        QCOMPARE(folders.value(1), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // With the distribution's catalogue the standard buttons speak Turkish.
        if (QFile::exists(folders.value(1) + QStringLiteral("/qtbase_tr.qm"))) {
            QVERIFY(!pel::installQtTurkish().isEmpty());
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Kaydet"));
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
        }
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
