/*
 * Answers the preview's requests for images without waiting. image() starts a fetch the first time
 * an address is asked for and hands back a shared loading picture until finish() has stored the
 * result. After that, it scales or paints the final picture for the role asked for and keeps it
 * per role. The fetcher comes from a run-time module resolved on first need; once resolving has
 * left an error, it is not tried again, and every later address turns broken with that error.
 * finish() emits arrived() so the view can ask again.
 */
#include "codes/preview_images.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

#include "codes/image_fetcher.h"
#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::ImageFetch, createImageFetcherSymbol));

using namespace Qt::StringLiterals;

namespace {

// Handed to the fetcher only when it is made, so setImageTimeoutForTests affects only a fetcher
// created after the call.
int timeoutMs = 20000;

QImage paintLoadingPicture()
{
    QImage picture(180, 26, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&picture);
    painter.setPen(QColor(0x88, 0x88, 0x88));
    // Adjusting by -1 keeps the frame's right and bottom edges inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.drawText(picture.rect(), Qt::AlignCenter, u"carregando imagem…"_s);
    return picture;
}

QImage loadingPicture()
{
    // Painted once on first use and shared by every loading answer.
    static const QImage picture = paintLoadingPicture();
    return picture;
}

// A red frame with a crossed box, "Imagem quebrada", the address and the reason.
QImage brokenPicture(const QString &address, const QString &reason, int maxWidth)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString title = u"Imagem quebrada"_s;
    const QString where = address.isEmpty() ? u"(sem endereço)"_s : address;
    const int textWidth = std::max({metrics.horizontalAdvance(title), metrics.horizontalAdvance(where),
                                    metrics.horizontalAdvance(reason)});
    const int width = std::min(maxWidth, textWidth + 44);
    const int line = metrics.height();
    // Three text lines with 6 pixels above and below them.
    QImage picture(std::max(width, 120), 3 * line + 12, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xff, 0xf0, 0xf0));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QPen(QColor(0xc0, 0, 0), 2));
    painter.drawRect(picture.rect().adjusted(1, 1, -1, -1));
    const QRect box(8, 8, 20, 20);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    const int textLeft = 36;
    const int available = picture.width() - textLeft - 6;
    painter.drawText(textLeft, 6 + metrics.ascent(), title);
    painter.setPen(QColor(0x60, 0, 0));
    painter.drawText(textLeft, 6 + line + metrics.ascent(), metrics.elidedText(where, Qt::ElideMiddle, available));
    painter.drawText(textLeft, 6 + 2 * line + metrics.ascent(), metrics.elidedText(reason, Qt::ElideRight, available));
    return picture;
}

} // namespace

PreviewImages::PreviewImages(QObject *parent) : QObject(parent) {}

PreviewImages::~PreviewImages() = default;

QImage PreviewImages::image(const QString &address, preview::ImageRole role)
{
    // start() can finish at once (empty address, no module), so the entry may already be broken
    // below.
    if (!m_entries.contains(address))
        start(address);
    Entry &entry = m_entries[address];
    if (entry.state == State::Loading)
        return loadingPicture();
    // Only final pictures are stored by role, so the cache never holds a loading picture.
    const auto known = entry.shown.constFind(int(role));
    if (known != entry.shown.constEnd())
        return *known;
    const int maxWidth = preview::maxImageWidth(role);
    QImage picture;
    // A broken marker gets at least 240 pixels so its text has room even for a narrow role.
    if (entry.state == State::Broken)
        picture = brokenPicture(address, entry.error, std::max(maxWidth, 240));
    else if (entry.image.width() > maxWidth)
        picture = entry.image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    else
        picture = entry.image;
    entry.shown.insert(int(role), picture);
    return picture;
}

PreviewImages::State PreviewImages::state(const QString &address) const
{
    // An address never asked for reads as Loading, the default of a new Entry.
    return m_entries.value(address).state;
}

void PreviewImages::start(const QString &address)
{
    // Inserted before any early finish() so that finish() finds the entry; inserting again would
    // reset it, which is why image() calls this only for unknown addresses.
    m_entries.insert(address, Entry{});
    if (address.trimmed().isEmpty()) {
        finish(address, {}, u"sem endereço"_s);
        return;
    }
    QString error;
    ImageFetcher *network = fetcher(&error);
    if (!network) {
        finish(address, {}, u"sem o módulo de imagens: "_s + error);
        return;
    }
    // If the callback runs after this object is destroyed, the QPointer is null and the result is
    // dropped.
    QPointer<PreviewImages> self(this);
    network->fetch(address, [self, address](const QByteArray &bytes, const QString &failure) {
        if (self)
            self->finish(address, bytes, failure);
    });
}

void PreviewImages::finish(const QString &address, const QByteArray &bytes, const QString &error)
{
    Entry &entry = m_entries[address];
    // An empty error means bytes arrived; bytes QImage cannot decode still count as broken.
    if (error.isEmpty()) {
        entry.image = QImage::fromData(bytes);
        entry.state = entry.image.isNull() ? State::Broken : State::Loaded;
        entry.error = entry.image.isNull() ? u"não é uma imagem"_s : QString();
    } else {
        entry.state = State::Broken;
        entry.error = error;
    }
    // Also emitted synchronously when start() fails at once, so a listener can be called while
    // image() is still running.
    emit arrived(address);
}

ImageFetcher *PreviewImages::fetcher(QString *error)
{
    // After a success the fetcher is reused; after a failure that left an error, that error is
    // returned on every call without resolving again.
    if (!m_fetcher && m_fetcherError.isEmpty()) {
        const auto factory = reinterpret_cast<CreateImageFetcherFunction>(
            resolveModuleSymbol(RunTimeModule::ImageFetch, createImageFetcherSymbol, &m_fetcherError));
        if (factory)
            m_fetcher.reset(factory(timeoutMs));
    }
    *error = m_fetcherError;
    return m_fetcher.get();
}

void setImageTimeoutForTests(int milliseconds)
{
    timeoutMs = milliseconds;
}
