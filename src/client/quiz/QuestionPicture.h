#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QEvent;
class QLabel;
class QProgressBar;

namespace orvane::client {

class ClientSession;

/// The picture beside the displayed question: taken from the cache or fetched with "GetImage",
/// its download shown in the status bar, and opened full size in viewer windows.
class QuestionPicture : public QObject {
  Q_OBJECT

 public:
  /// The test window's controls the picture works on; they outlive the picture.
  struct Controls {
    QLabel* qImage;          ///< "QImage": the picture, fitted to its area; hidden when none
    QProgressBar* progress;  ///< the download's progress, in the picture's frame
    QAction* viewImage;      ///< the "&View Image" menu item
    QLabel* downloadPanel;   ///< the status bar's second panel
    /// Narrows (true) or widens (false) the statement label and HTML view.
    std::function<void(bool withPicture)> setNarrow;
  };

  /// Wires a click on the picture and the "&View Image" item to OpenViewer itself, so the test
  /// window must not connect them again.
  QuestionPicture(ClientSession& session, std::filesystem::path cacheFolder, Controls controls,
                  QObject* parent = nullptr);

  /// Shows the picture of that name from the cache, or asks the server for it.
  void RetrieveImage(const std::string& imgFile);
  /// No picture for the displayed question.
  void NoImage();
  /// The server sent a picture: "Image->Data" with its parameter and data.
  void ImageData(const std::string& param, const std::string& data);
  /// The server refused a picture request: "Image->Error" with the picture's name (our server
  /// names it; an empty name is taken for the request waiting now) and the server's reason.
  void ImageErrorReceived(const std::string& name, const std::string& reason);
  /// A "CancelData" went out; its "Cancel->OK" will answer the picture wanted now.
  void CancelSent();
  /// The server stopped a transfer: "Cancel->OK". It hides the picture only when it answers a
  /// cancel of the picture still wanted; one that comes after the display moved on changes
  /// nothing on screen.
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

  ClientSession& m_session;
  std::filesystem::path m_cacheFolder;
  Controls m_controls;
  QTimer* m_downloadStatus;
  /// The name of the picture the displayed question wants; empty when it wants none.
  std::string m_wanted;
  /// Counts the pictures asked for (and the "no picture"s), so a late answer can tell whether it
  /// still concerns the one on screen.
  unsigned m_display = 0;
  /// For each cancel not yet answered, the display it was sent for, oldest first.
  std::deque<unsigned> m_cancels;
  QImage m_picture;
};

}  // namespace orvane::client
