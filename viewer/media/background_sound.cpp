#include "viewer/media/background_sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/media/sound_text.h"

namespace {

// The media back end starts with the first sound a page asks for, not with
// the program: a publication without sound never starts it.
class TQtSoundOutput : public ISoundOutput {
 public:
  bool Open(const std::string& file) override {
    // Without an audio device the sound is followed as if it played (it
    // loops, persists and stops as asked) but nothing is started: the media
    // back end's audio thread must not run without a device.
    silent_ = QMediaDevices::defaultAudioOutput().isNull();
    if (silent_) return true;
    Player().setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(file.c_str())));
    return player_->error() == QMediaPlayer::NoError;
  }
  void Play() override {
    if (silent_ || !player_) return;
    player_->setPosition(0);
    player_->play();
  }
  void Close() override {
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
  }

 private:
  QMediaPlayer& Player() {
    if (!player_) {
      audio_ = std::make_unique<QAudioOutput>();
      player_ = std::make_unique<QMediaPlayer>();
      player_->setAudioOutput(audio_.get());
      QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia && OnEnd) OnEnd();
      });
    }
    return *player_;
  }
  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;  // destroyed before the output it plays to
  bool silent_ = false;
};

// In the viewer's languages (EN SP DU FR CA GR IT PO); %s is the file name.
constexpr TLanguageTexts kMidiNotSupported = {
    "The music %s cannot be played: MIDI music is not supported.",
    "La m\xFAsica %s no se puede reproducir: la m\xFAsica MIDI no es compatible.",
    "De muziek %s kan niet worden afgespeeld: MIDI-muziek wordt niet ondersteund.",
    "La musique %s ne peut pas \xEAtre jou\xE9\x65 : la musique MIDI n'est pas prise en charge.",
    "La m\xFAsica %s no es pot reproduir: la m\xFAsica MIDI no \xE9s compatible.",
    "Die Musik %s kann nicht abgespielt werden: MIDI-Musik wird nicht unterst\xFCtzt.",
    "La musica %s non pu\xF2 essere riprodotta: la musica MIDI non \xE8 supportata.",
    "A m\xFAsica %s n\xE3o pode ser reproduzida: a m\xFAsica MIDI n\xE3o \xE9 suportada."};

std::string MidiNotSupported(const std::string& name) { return LanguageText(kMidiNotSupported, {name}); }

bool IsMidi(const std::string& file) {
  const std::string ext = LowerCase(ExtractFileExt(file));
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
      Dialogs().MessageDlg(MidiNotSupported(ExtractFileName(file)), "", TMsgDlgType::mtInformation, mbOK);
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
