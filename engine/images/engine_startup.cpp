/*
 * Holds the stock pictures in one object behind a function-local pointer, and a non-null pointer
 * is what marks the engine as started. EngineInit fills it, EngineDone drops it, and the accessors
 * read through it.
 */
#include "engine/images/engine_startup.h"

#include <memory>
#include <string>

#include <QCursor>
#include <QPixmap>

#include "engine/images/palette.h"
#include "platform/gui/font.h"
#include "platform/gui/screen.h"

// Generated from engine/resources by the build.
void RegisterEngineResources();

namespace {

// Where the hand's finger points in the cursor picture.
constexpr int kHandHotX = 6, kHandHotY = 0;

struct TEngineResources {
  TBitmap Placeholder;
  TBitmap Missing;
  TMask MissingMask;
};

std::unique_ptr<TEngineResources>& Resources() {
  static std::unique_ptr<TEngineResources> resources;
  return resources;
}

TBitmap LoadBitmapResource(int id, const char* type = "BITMAP") {
  return TBitmap::FromResource(std::to_string(id), type);
}

// The hand cursor: its picture with the lower-left colour transparent.
void InstallHandCursor() {
  TBitmap picture = LoadBitmapResource(HandCursorResource, "CURSOR");
  // Every pixel that has the lower-left pixel's colour becomes transparent. A null pixmap leaves
  // cursor slot 1 as it was.
  TMask mask = TMask::FromLowerLeft(picture);
  QPixmap pixmap = QPixmap::fromImage(mask.ApplyTo(picture));
  if (!pixmap.isNull()) SetCursorSlot(1, QCursor(pixmap, kHandHotX, kHandHotY));
}

}  // namespace

void EngineInit() {
  // The object is stored only after every load and the cursor install finish, so if one of them
  // throws, nothing is kept and a later call starts over.
  if (Resources()) return;
  SetScreenDepth(ScreenColorDepth());
  RegisterEngineResources();
  auto r = std::make_unique<TEngineResources>();
  r->Placeholder = LoadBitmapResource(PlaceholderBitmapResource);
  r->Missing = LoadBitmapResource(MissingBitmapResource);
  r->MissingMask = TMask::FromBitmap(LoadBitmapResource(MissingMaskResource));
  InstallHandCursor();
  Resources() = std::move(r);
}

void EngineDone() {
  Resources().reset();
  SetScreenDepth(24);
}

bool EngineStarted() { return Resources() != nullptr; }

// All three return null before EngineInit and again after EngineDone.
const TBitmap* PlaceholderBitmap() { return Resources() ? &Resources()->Placeholder : nullptr; }
const TBitmap* MissingBitmap() { return Resources() ? &Resources()->Missing : nullptr; }
const TMask* MissingBitmapMask() { return Resources() ? &Resources()->MissingMask : nullptr; }
