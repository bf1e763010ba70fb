#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QEvent;
class QLabel;

namespace orvane::client {

class SignIn;

/// The picture beside the displayed question: taken from the cache or fetched with "GetImage",
/// its download shown in the status bar, and opened full size in viewer windows.
class QuestionPicture : public QObject {
  Q_OBJECT

 public:
  /// The test window's controls the picture works on; they outlive the picture.
  struct Controls {
    QLabel* qImage;         ///< "QImage": the picture, scaled to its area; hidden when none
    QAction* viewImage;     ///< the "&View Image" menu item
    QLabel* downloadPanel;  ///< the status bar's second panel
    /// Narrows (true) or widens (false) the statement label and HTML view.
    std::function<void(bool withPicture)> setNarrow;
  };

  /// Wires a click on the picture and the "&View Image" item to OpenViewer itself, so the test
  /// window must not connect them again.
  QuestionPicture(SignIn& signIn, std::filesystem::path cacheFolder, Controls controls,
                  QObject* parent = nullptr);

  /// Shows the picture of that name from the cache, or asks the server for it.
  void RetrieveImage(const std::string& imgFile);
  /// No picture for the displayed question.
  void NoImage();
  /// Row 28: "Image->Data" with its parameter and data.
  void ImageData(const std::string& param, const std::string& data);
  /// Row 29: "Image->Error" with the server's reason.
  void ImageErrorReceived(const std::string& reason);
  /// Row 23: "Cancel->OK".
  void TransferCancelled();
  /// A click on the picture or "&View Image": a new viewer window each time.
  void OpenViewer();
  /// Whether a picture is shown now.
  bool Showing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ImageDownloaded(const std::string& imgFile);
  void UpdateImageDownloadStatus();
  /// Clears the download panel and stops its refresh.
  void StopDownloadStatus();
  /// The wanted picture cannot be had: nothing is shown.
  void TransferFailed();
  std::filesystem::path CachedFile(const std::string& name) const;
  /// Writes the data from the start of the cache file; the file's length afterwards, or nothing
  /// when it cannot be written or measured.
  std::optional<std::uintmax_t> WriteCachedFile(const std::filesystem::path& file,
                                                const std::string& data) const;

  SignIn& m_signIn;
  std::filesystem::path m_cacheFolder;
  Controls m_controls;
  QTimer* m_downloadStatus;
  /// The name of the picture the displayed question wants; empty when it wants none.
  std::string m_wanted;
  QImage m_picture;
};

}  // namespace orvane::client
