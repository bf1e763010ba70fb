#include "client/quiz/QuestionPicture.h"

#include <QAction>
#include <QByteArrayView>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QSaveFile>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/ImageViewer.h"
#include "client/session/ClientSession.h"
#include "core/quiz/PictureTransfer.h"
#include "core/transport/Commands.h"
#include "core/util/FileHelpers.h"
#include "core/util/TempFiles.h"
#include "core/util/TextChecks.h"

namespace orvane::client {
namespace {

constexpr int kDownloadStatusIntervalMs = 200;

/// The picture in a cached file, read as bytes so that a name in the wire's code page needs no
/// conversion on its way to the file system. A file that is not a picture gives a null image.
QImage LoadPicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  QImage picture;
  picture.loadFromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return picture;
}

}  // namespace

QuestionPicture::QuestionPicture(ClientSession& session, std::filesystem::path cacheFolder,
                                 Controls controls, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_cacheFolder(std::move(cacheFolder)),
      m_controls(std::move(controls)),
      m_downloadStatus(new QTimer(this)) {
  m_downloadStatus->setObjectName("DownloadStatus");
  m_downloadStatus->setInterval(kDownloadStatusIntervalMs);
  connect(m_downloadStatus, &QTimer::timeout, this, [this] { UpdateImageDownloadStatus(); });
  m_controls.qImage->setAlignment(Qt::AlignCenter);
  m_controls.qImage->setCursor(Qt::WhatsThisCursor);
  m_controls.qImage->installEventFilter(this);
  connect(m_controls.viewImage, &QAction::triggered, this, [this] { OpenViewer(); });
}

void QuestionPicture::RetrieveImage(const std::string& imgFile) {
  orvane::SessionState& session = m_session.State();
  session.ImageError = false;
  session.ImageRetrieved = false;
  ++m_display;
  m_wanted = imgFile;
  // A name with a folder part could reach files outside the cache: it is neither fetched nor
  // written.
  if (!orvane::IsPlainFileName(imgFile)) {
    TransferFailed();
    return;
  }
  orvane::MakeFolder(m_cacheFolder);
  if (orvane::FileExists(CachedFile(imgFile))) {
    ImageDownloaded(imgFile);
    return;
  }
  // The last transfer's figure would otherwise show until the first chunk arrives.
  session.PercentReceived = 0;
  m_controls.downloadPanel->setText(FromWire(orvane::kDownloadingImageText));
  m_downloadStatus->start();
  m_session.SendData(orvane::kGetImageCommand, imgFile, "");
}

void QuestionPicture::NoImage() {
  ++m_display;
  m_wanted.clear();
  m_picture = QImage();
  m_controls.qImage->clear();
  m_controls.qImage->hide();
  m_controls.viewImage->setVisible(false);
  if (m_controls.setNarrow) m_controls.setNarrow(false);
  StopDownloadStatus();
}

void QuestionPicture::ImageData(const std::string& param, const std::string& data) {
  const orvane::ImageDataParameter parameter = orvane::ReadImageDataParameter(param);
  // Nothing was asked for under such a name, and it must not reach a file.
  if (!orvane::IsPlainFileName(parameter.name)) return;
  // A picture for a question no longer displayed is cached but leaves the display alone.
  const bool wanted = !m_wanted.empty() && parameter.name == m_wanted;
  Prompter& prompts = m_session.Prompts();
  if (!parameter.length) {
    prompts.Inform(FromWire(orvane::StringLengthMismatchText(parameter.name)));
    if (wanted) TransferFailed();
    return;
  }
  bool damaged = false;
  if (data.size() != *parameter.length) {
    prompts.Inform(FromWire(orvane::StringLengthMismatchText(parameter.name)));
    damaged = true;
  }
  const std::filesystem::path file = CachedFile(parameter.name);
  orvane::MakeFolder(m_cacheFolder);
  const std::optional<std::uintmax_t> written = WriteCachedFile(file, data);
  if (!written || *written != *parameter.length) {
    // A broken file left in the cache would be shown as if it were whole next time.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) std::filesystem::remove(file, error);
    prompts.Inform(FromWire(orvane::FileLengthMismatchText(parameter.name)));
    if (wanted) TransferFailed();
    return;
  }
  if (wanted) {
    orvane::SessionState& session = m_session.State();
    if (damaged) session.ImageError = true;
    session.ImageRetrieved = true;
    ImageDownloaded(parameter.name);
  }
  m_session.SendData(orvane::kImageOkCommand, "", "");
}

void QuestionPicture::ImageErrorReceived(const std::string& name, const std::string& reason) {
  // A refusal of a picture the display has moved on from concerns no one any more.
  if (!name.empty() && name != m_wanted) return;
  orvane::SessionState& session = m_session.State();
  session.ImageError = true;
  session.ImageRetrieved = true;
  // The refusal ends the transfer: nothing arrives for the wanted picture any more.
  m_wanted.clear();
  StopDownloadStatus();
  m_session.Prompts().Inform(FromWire(orvane::ImageRequestErrorText(reason)));
}

void QuestionPicture::CancelSent() {
  m_cancels.push_back(m_display);
}

void QuestionPicture::TransferCancelled() {
  // A confirmation nobody here asked for is taken for the picture on screen, as it always was.
  if (!m_cancels.empty()) {
    const unsigned cancelledDisplay = m_cancels.front();
    m_cancels.pop_front();
    if (cancelledDisplay != m_display) return;
  }
  TransferFailed();
}

void QuestionPicture::OpenViewer() {
  if (m_picture.isNull()) return;
  // Owned by the test window, so no viewer outlives it; each deletes itself when closed.
  auto* viewer = new ImageViewer(m_controls.qImage->window());
  viewer->ShowImage(m_picture);
}

bool QuestionPicture::Showing() const {
  return !m_picture.isNull();
}

bool QuestionPicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_controls.qImage && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A click is a press and a release of the left button over the picture.
    if (mouse->button() == Qt::LeftButton &&
        m_controls.qImage->rect().contains(mouse->position().toPoint())) {
      OpenViewer();
    }
  }
  return QObject::eventFilter(watched, event);
}

void QuestionPicture::ImageDownloaded(const std::string& imgFile) {
  StopDownloadStatus();
  if (m_session.State().ImageError) {
    NoImage();
    return;
  }
  const std::filesystem::path file = CachedFile(imgFile);
  orvane::RegisterTempFile(file);
  QImage picture = LoadPicture(file);
  if (picture.isNull()) {
    NoImage();
    return;
  }
  m_picture = std::move(picture);
  // A picture larger than its box is scaled down to fit, keeping its proportions; a smaller one
  // shows at its own size rather than blurred by enlarging.
  QPixmap shown = QPixmap::fromImage(m_picture);
  const QSize box = m_controls.qImage->size();
  if (shown.width() > box.width() || shown.height() > box.height()) {
    shown = shown.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  m_controls.qImage->setPixmap(shown);
  m_controls.qImage->show();
  m_controls.viewImage->setVisible(true);
  if (m_controls.setNarrow) m_controls.setNarrow(true);
}

void QuestionPicture::UpdateImageDownloadStatus() {
  const int percent = m_session.State().PercentReceived;
  m_controls.downloadPanel->setText(FromWire(orvane::DownloadProgressText(percent)));
  // The frame the picture will fill shows how far the download has come.
  if (m_controls.setNarrow) m_controls.setNarrow(true);
  m_controls.progress->setValue(percent);
  m_controls.progress->show();
}

void QuestionPicture::StopDownloadStatus() {
  m_downloadStatus->stop();
  m_controls.downloadPanel->clear();
  m_controls.progress->hide();
  if (m_controls.qImage->isHidden() && m_controls.setNarrow) m_controls.setNarrow(false);
}

void QuestionPicture::TransferFailed() {
  orvane::SessionState& session = m_session.State();
  session.ImageError = true;
  session.ImageRetrieved = true;
  NoImage();
}

std::filesystem::path QuestionPicture::CachedFile(const std::string& name) const {
  return m_cacheFolder / name;
}

std::optional<std::uintmax_t> QuestionPicture::WriteCachedFile(const std::filesystem::path& file,
                                                               const std::string& data) const {
  // The bytes go to a temporary file that takes the picture's name only once all are written,
  // so a picture is never found under its name half written.
  QSaveFile out(QString::fromStdU16String(file.u16string()));
  if (!out.open(QIODevice::WriteOnly)) return std::nullopt;
  if (out.write(data.data(), static_cast<qint64>(data.size())) !=
          static_cast<qint64>(data.size()) ||
      !out.commit()) {
    return std::nullopt;
  }
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return length;
}

}  // namespace orvane::client
