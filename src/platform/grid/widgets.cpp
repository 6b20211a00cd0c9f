/*
 * Small widgets and dialog helpers shared by the screens. ElidingLabel shrinks below its text and
 * shows the full text as a tool tip only when cut. AmountBox keeps a clamped, two-decimal value
 * beside its text: typing updates the value, while Enter or leaving the field commits and
 * reformats the text. GifPicture, ZoomPictureViewer and PictureBox show encoded picture bytes
 * animated, zoomable or fitted. The file-dialog helpers turn "Caption|masks" filter strings into
 * Qt name filters.
 */
#include "platform/grid/widgets.h"

#include "platform/amounttext.h"
#include "platform/numberformat.h"
#include "platform/seams.h"

#include <QBuffer>
#include <QEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QToolTip>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pel {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent)
{
    // With an ignored horizontal policy, layouts may make the label narrower than its text;
    // paintEvent then elides it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

bool ElidingLabel::isElided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize ElidingLabel::minimumSizeHint() const
{
    // A zero minimum width keeps layouts from reserving room for the full text.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

bool ElidingLabel::event(QEvent* e)
{
    // Returning true consumes every tool-tip event, so QLabel's own tool tip never shows; the full
    // text appears only while it is cut.
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        if (isElided())
            QToolTip::showText(h->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

// ---------------------------------------------------------------- AmountBox

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent), m_pattern(QStringLiteral("#,###,##0.00"))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited fires only for user edits, so setText in show_ never feeds back into edited.
    connect(this, &QLineEdit::textEdited, this, &AmountBox::edited);
    show_();
}

void AmountBox::store(double v)
{
    // Both store and setValue map a non-finite value to 0, clamp it into the range and round it to
    // two decimals. For example, with range 0..100, 150 becomes 100. valueChanged is emitted only
    // when the stored value differs. store leaves the text alone so typing is not disturbed.
    if (!std::isfinite(v))
        v = 0.0;
    v = roundHalfAway(std::clamp(v, m_min, m_max), 2);
    const bool changed = v != m_value;
    m_value = v;
    if (changed)
        Q_EMIT valueChanged(m_value);
}

void AmountBox::setValue(double v)
{
    // A value set in code forgets the last refused text, so a later bad commit reports again.
    m_told.clear();
    if (!std::isfinite(v))
        v = 0.0;
    v = roundHalfAway(std::clamp(v, m_min, m_max), 2);
    const bool changed = v != m_value;
    m_value = v;
    show_();
    if (changed)
        Q_EMIT valueChanged(m_value);
}

void AmountBox::setDisplayPattern(const QString& pattern)
{
    m_pattern = pattern.isEmpty() ? QStringLiteral("#,###,##0.00") : pattern;
    show_();
}

void AmountBox::setRange(double minimum, double maximum)
{
    // Swapped bounds are accepted: setRange(10, 0) gives 0..10. setValue then re-clamps the
    // current value, redraws and emits if the clamp moved it.
    m_min = std::min(minimum, maximum);
    m_max = std::max(minimum, maximum);
    setValue(m_value);
}

void AmountBox::setNumberLocale(const QLocale& l)
{
    m_locale = l;
    show_();
}

void AmountBox::show_()
{
    const QString t = formatFloat(m_value, m_pattern, m_locale);
    // Skipping an identical setText keeps the cursor, selection and undo history that setText
    // would reset.
    if (text() != t)
        setText(t);
}

void AmountBox::edited()
{
    // The value follows the typing; a text that is no amount (yet) leaves it.
    m_told.clear();
    if (isReadOnly())
        return;
    // A partial or bad text leaves m_value at its last good amount until commit reports it.
    const AmountReading r = readAmount(text(), m_locale, m_pattern);
    if (r.ok)
        store(r.value);
}

bool AmountBox::isAcceptable() const
{
    // A read-only box always counts as acceptable, because commit only redraws it.
    return isReadOnly() || readAmount(text(), m_locale, m_pattern).ok;
}

bool AmountBox::commit()
{
    if (isReadOnly()) {
        show_();
        return true;
    }
    const AmountReading r = readAmount(text(), m_locale, m_pattern);
    // m_told holds the refused text, so repeated commits of the same text (focus leaving again)
    // emit refused only once.
    if (!r.ok) {
        // Kept as typed for the user to correct; reported once per text.
        if (m_told != text()) {
            m_told = text();
            Q_EMIT refused(r.error);
        }
        return false;
    }
    // setValue redraws in the display pattern, so an accepted entry is reformatted.
    setValue(r.value);
    show_();
    return true;
}

void AmountBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_told.clear(); // Enter asks again
        commit();
    }
    // The key is still passed on after the commit, so QLineEdit's own Enter handling follows it.
    QLineEdit::keyPressEvent(e);
}

void AmountBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (window()->isVisible()) // a window closing has nothing more to read
        commit();
}

// --------------------------------------------------------------- GifPicture

GifPicture::GifPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

GifPicture::~GifPicture()
{
    clearPicture();
}

void GifPicture::clearPicture()
{
    if (m_movie) {
        m_movie->stop();
        setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    delete m_buffer;
    m_buffer = nullptr;
    clear();
    m_size = {};
}

bool GifPicture::setPictureData(const QByteArray& bytes)
{
    clearPicture();
    if (bytes.isEmpty())
        return false;
    // QMovie reads from this buffer, so the buffer must outlive the movie; clearPicture deletes
    // the movie first.
    m_buffer = new QBuffer;
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(m_buffer, QByteArray(), this);
    // Animation is used only when the first frame decodes. Otherwise both objects are dropped and
    // the bytes are tried as a still image; if that also fails, the picture stays cleared and
    // false is returned.
    if (movie->isValid() && movie->jumpToFrame(0) && !movie->currentImage().isNull()) {
        m_movie = movie;
        // m_size keeps the natural size that fitHeight scales from.
        m_size = movie->currentImage().size();
        setMovie(m_movie);
        m_movie->start();
    } else {
        delete movie;
        delete m_buffer;
        m_buffer = nullptr;
        QImage img;
        if (!img.loadFromData(bytes))
            return false;
        m_size = img.size();
        setPixmap(QPixmap::fromImage(img));
    }
    setScaledContents(m_stretch);
    fitHeight();
    return true;
}

bool GifPicture::isAnimated() const
{
    // QMovie reports 0 frames when the format cannot count them, so only a known single frame
    // counts as still.
    return m_movie && m_movie->state() == QMovie::Running && m_movie->frameCount() != 1;
}

int GifPicture::frameCount() const
{
    // A still picture counts as one frame and no picture as zero.
    return m_movie ? m_movie->frameCount() : (hasPicture() ? 1 : 0);
}

void GifPicture::setStretch(bool on)
{
    m_stretch = on;
    setScaledContents(on);
    fitHeight();
}

void GifPicture::setAutoHeight(bool on)
{
    m_autoHeight = on;
    fitHeight();
}

void GifPicture::start()
{
    if (m_movie)
        m_movie->start();
}

void GifPicture::stop()
{
    // Pausing keeps the current frame instead of rewinding to the first.
    if (m_movie)
        m_movie->setPaused(true);
}

void GifPicture::fitHeight()
{
    // setFixedHeight can trigger a resizeEvent, which calls back here; m_fitting stops that
    // recursion.
    if (!m_autoHeight || m_size.isEmpty() || m_fitting)
        return;
    m_fitting = true;
    // Stretched, the height follows the width at the picture's aspect: a 200x100 picture at width
    // 300 gets height 150. Unstretched, it keeps its natural height, and never less than 1.
    const int h = m_stretch ? int(std::lround(double(width()) * m_size.height() / m_size.width()))
                            : m_size.height();
    setFixedHeight(std::max(1, h));
    m_fitting = false;
}

void GifPicture::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    fitHeight();
}

// -------------------------------------------------------- ZoomPictureViewer

ZoomPictureViewer::ZoomPictureViewer(QWidget* parent)
    : QWidget(parent), m_area(new QScrollArea(this)), m_label(new QLabel), m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->installEventFilter(this);
    m_area->setWidget(m_label);
    m_area->setAlignment(Qt::AlignCenter);
    // The label keeps the zoomed size it is given, so the scroll area scrolls once it is larger
    // than the view.
    m_area->setWidgetResizable(false);
    // Zoom is a percentage from 10 to 400; setZoom clamps into the slider's range and goes through
    // this slider's signal.
    m_slider->setRange(10, 400);
    m_slider->setValue(100);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    lay->addWidget(m_area, 1);
    lay->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        refresh();
        Q_EMIT zoomChanged(v);
    });
}

void ZoomPictureViewer::setPicture(const QImage& image)
{
    m_image = image;
    refresh();
}

bool ZoomPictureViewer::setPictureData(const QByteArray& bytes)
{
    QImage img;
    if (!img.loadFromData(bytes)) {
        setPicture({});
        return false;
    }
    setPicture(img);
    return true;
}

void ZoomPictureViewer::setZoom(int percent)
{
    m_slider->setValue(std::clamp(percent, m_slider->minimum(), m_slider->maximum()));
}

int ZoomPictureViewer::zoom() const
{
    return m_slider->value();
}

QSize ZoomPictureViewer::shownSize() const
{
    // For example, 640x480 at 150 percent is shown as 960x720.
    return m_image.isNull() ? QSize() : m_image.size() * (zoom() / 100.0);
}

void ZoomPictureViewer::refresh()
{
    if (m_image.isNull()) {
        m_label->clear();
        m_label->resize(1, 1);
        return;
    }
    // The 1x1 floor keeps a tiny picture at low zoom from scaling to an empty size. Aspect can be
    // ignored because shownSize is already proportional.
    const QSize s = shownSize().expandedTo(QSize(1, 1));
    m_label->setPixmap(QPixmap::fromImage(
        m_image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_label->resize(s);
}

bool ZoomPictureViewer::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_label && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        Q_EMIT clicked();
    // The release is still passed on, so the label keeps its normal handling.
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------ BusyIndicator

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Each 80 ms tick moves the bright spoke on by one of twelve positions; the timer runs
        // only while shown.
        m_step = (m_step + 1) % 12;
        update();
    });
}

bool BusyIndicator::isSpinning() const
{
    return m_timer->isActive();
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    // Drawing happens in a 32-unit square centred on the widget, so each spoke (radius 7 to 13)
    // scales with the smaller side.
    p.scale(side / 32.0, side / 32.0);
    for (int i = 0; i < 12; ++i) {
        QColor c(0, 52, 120);
        // Opacity rises from 0.15 to 1 around the ring. At step 0, spoke 0 is faintest and spoke
        // 11 is fully opaque, so the bright end turns as m_step advances.
        c.setAlphaF(0.15 + 0.85 * (((i - m_step + 12) % 12) / 11.0));
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(0, 7, 0, 13);
        p.rotate(30);
    }
}

// --------------------------------------------------------------- PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& image)
{
    m_image = image;
    update();
}

bool PictureBox::setPictureData(const QByteArray& bytes)
{
    QImage img;
    const bool ok = img.loadFromData(bytes);
    setPicture(ok ? img : QImage());
    return ok;
}

QRect PictureBox::pictureRect() const
{
    if (m_image.isNull())
        return {};
    QSize s = m_image.size();
    // Only a picture larger than the widget is shrunk, keeping aspect; a smaller one keeps its
    // size. For example, 800x600 in a 400x400 box becomes 400x300, centred.
    if (s.width() > width() || s.height() > height())
        s.scale(size(), Qt::KeepAspectRatio);
    QRect r(QPoint(), s);
    r.moveCenter(rect().center());
    return r;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

// -------------------------------------------------------------- SplitButton

SplitButton::SplitButton(const QString& text, QWidget* parent)
    : QToolButton(parent), m_menu(new QMenu(this))
{
    setText(text);
    // In this mode the button face triggers its action and only the arrow opens m_menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(m_menu);
}

QAction* SplitButton::addMenuItem(const QString& text)
{
    return m_menu->addAction(text);
}

QAction* addSeparatedItem(QMenu* menu, const QString& caption)
{
    // The separator goes only before a caption that follows other items, so a menu never starts
    // with one.
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    return menu->addAction(caption);
}

// ---------------------------------------------------------- save-file dialog

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts pair up as caption and masks, and semicolons between masks become spaces.
    // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)", and pairs are joined by ";;". A
    // trailing unpaired part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], masks.simplified());
    }
    // A string with no pair at all is passed to Qt unchanged.
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix, const QString& folder)
{
    QFileDialog dlg(parent, caption);
    if (!folder.isEmpty())
        dlg.setDirectory(folder);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dlg.setNameFilter(qtFileFilter(filter));
    // QFileDialog appends this suffix when the typed name has none.
    if (!defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(defaultSuffix);
    if (execModal(dlg) != QDialog::Accepted)
        return {};
    // A cancelled dialog gives an empty string; otherwise the first selected file is returned.
    return dlg.selectedFiles().value(0);
}

QString askOpenFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& folder)
{
    QFileDialog dlg(parent, caption);
    if (!folder.isEmpty())
        dlg.setDirectory(folder);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user accept only a file that exists.
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dlg.setNameFilter(qtFileFilter(filter));
    if (execModal(dlg) != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

} // namespace pel

namespace pel {

void keepUpperCase(QLineEdit* box)
{
    // textEdited fires only for user typing, so the setText below does not call back into this
    // handler.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the position is restored to keep typing in
            // the middle working.
            const int cursor = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
}

} // namespace pel
