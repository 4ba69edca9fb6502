#include "viewer/video/video_playback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

class TQtVideoPlayback : public IVideoPlayback {
 public:
  TQtVideoPlayback() {
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
      if (s == QMediaPlayer::EndOfMedia && OnEnd) OnEnd();
    });
  }
  ~TQtVideoPlayback() override { Close(); }

  bool Open(const std::string& file, QWidget* display) override {
    Close();
    video_ = new QVideoWidget(display);
    // The picture fills the display rectangle the window gives it, as the
    // window sizes it for the video (no bars beside a picture that the
    // panel's overlap made a little less tall).
    video_->setAspectRatioMode(Qt::IgnoreAspectRatio);
    auto* layout = display->layout() ? display->layout() : new QVBoxLayout(display);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(video_);
    video_->show();
    player_.setVideoOutput(video_);
    // The video's sound goes to the audio device when there is one; the
    // media back end's audio thread is never started without one.
    player_.setAudioOutput(QMediaDevices::defaultAudioOutput().isNull() ? nullptr : &audio_);
    player_.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(file.c_str())));
    return player_.error() == QMediaPlayer::NoError;
  }
  void Play() override { player_.play(); }
  void Stop() override { player_.pause(); }
  void Close() override {
    player_.stop();
    player_.setVideoOutput(static_cast<QObject*>(nullptr));
    player_.setSource(QUrl());
    delete video_;
    video_ = nullptr;
  }
  int64_t Length() const override { return player_.duration(); }
  int64_t Position() const override { return player_.position(); }
  void Seek(int64_t ms) override { player_.setPosition(ms); }

 private:
  QMediaPlayer player_;
  QAudioOutput audio_;
  QVideoWidget* video_ = nullptr;
};

}  // namespace

std::unique_ptr<IVideoPlayback> MakeQtVideoPlayback() { return std::make_unique<TQtVideoPlayback>(); }

void UseFfmpegBackend() { setenv("QT_MEDIA_BACKEND", "ffmpeg", /*overwrite=*/0); }
