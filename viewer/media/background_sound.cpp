#include "viewer/media/background_sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <cctype>

#include "platform/core/paths.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"
#include "viewer/media/sound_text.h"

namespace {

class TQtSoundOutput : public ISoundOutput {
 public:
  TQtSoundOutput() {
    player_.setAudioOutput(&audio_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
      if (s == QMediaPlayer::EndOfMedia && OnEnd) OnEnd();
    });
  }
  bool Open(const std::string& file) override {
    // Without an audio device the sound is followed as if it played (it
    // loops, persists and stops as asked) but nothing is started: the media
    // back end's audio thread must not run without a device.
    silent_ = QMediaDevices::defaultAudioOutput().isNull();
    if (silent_) return true;
    player_.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(file.c_str())));
    return player_.error() == QMediaPlayer::NoError;
  }
  void Play() override {
    if (silent_) return;
    player_.setPosition(0);
    player_.play();
  }
  void Close() override {
    player_.stop();
    player_.setSource(QUrl());
  }

 private:
  QMediaPlayer player_;
  QAudioOutput audio_;
  bool silent_ = false;
};

bool IsMidi(const std::string& file) {
  std::string ext = ExtractFileExt(file);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid" || ext == ".midi" || ext == ".rmi";
}

}  // namespace

std::unique_ptr<ISoundOutput> MakeQtSoundOutput() { return std::make_unique<TQtSoundOutput>(); }

TBackgroundSound::TBackgroundSound(TResolve resolve, std::unique_ptr<ISoundOutput> output)
    : resolve_(std::move(resolve)), output_(output ? std::move(output) : MakeQtSoundOutput()) {
  output_->OnEnd = [this] { MP1Notify(); };
}

TBackgroundSound::~TBackgroundSound() {
  output_->OnEnd = nullptr;
  cierraMP1();
}

void TBackgroundSound::PlaySound(const std::string& text) {
  last_text_ = text;
  TBusyCursor busy;
  try {
    const TSoundText sound = ParseSoundText(text);
    if (sound.Persistent) persistent_ = *sound.Persistent;
    if (sound.Name.empty()) return;
    const std::string file = resolve_(sound.Name);
    if (file.empty()) return;
    cierraMP1();
    if (IsMidi(file)) {
      // None of the installed media back ends plays MIDI music: say so,
      // once per request, and leave the sound stopped so that coming back
      // to the program does not ask again.
      Dialogs().MessageDlg("The music " + ExtractFileName(file) + " cannot be played: MIDI music is not supported.",
                           "", TMsgDlgType::mtInformation, mbOK);
      return;
    }
    file_ = file;
    loop_ = sound.Loop;
    if (!output_->Open(file)) return;
    open_ = true;
    playing_ = true;
    output_->Play();
  } catch (...) {
    // A sound that cannot be played is not worth an interruption.
  }
}

void TBackgroundSound::SoundRequest(const std::string& src) {
  if (src.empty()) return;
  if (playing_) {
    const std::string name = ParseSoundText(src).Name;
    if (!name.empty() && resolve_(name) == file_) return;
  }
  PlaySound(src);
}

void TBackgroundSound::MP1Notify() {
  if (!playing_ || !open_) return;
  if (loop_) {
    output_->Play();
    return;
  }
  // Played once to its end: it is over, and coming back to the program
  // does not start it again.
  playing_ = false;
  open_ = false;
  output_->Close();
}

void TBackgroundSound::cierraMP1() {
  if (!playing_) return;
  playing_ = false;
  if (open_) output_->Close();
  open_ = false;
}

void TBackgroundSound::ssonido() {
  if (playing_ && !persistent_) cierraMP1();
}

void TBackgroundSound::ApplicationDeActivate() {
  if (!playing_ || !open_) return;
  output_->Close();
  open_ = false;
}

void TBackgroundSound::ApplicationActivate() {
  if (playing_) PlaySound(last_text_);
}
