// The engine's event types: the mouse buttons and shift states the host
// hears of (viewer_host.h), and the handlers through which the parser and
// the document reach the host inside the engine (the viewer binds them to
// its host), with one C++ signature each. Text is Windows-1252 bytes; "var"
// arguments of the handlers are references. A handler counts as assigned
// when its function is set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/markup/html_tokenizer.h"  // TIncludeType
#include "platform/core/stream.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

// The mouse buttons and shift states of the mouse and key events.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;

// First image source: the host fills Bitmap (left empty for none) and may
// name a transparent Color (-1 for none). The document keeps a copy.
using TGetBitmapEvent =
    std::function<void(TObject* sender, const std::string& src, TBitmap& bitmap, TColor& color)>;
// Second image source: the host returns a memory stream, which stays the
// host's.
using TGetImageEvent =
    std::function<void(TObject* sender, const std::string& src, TMemoryStream*& stream)>;
// A name a document gives, resolved against the document it stands in
// (TViewerHost::ResolveName).
using TResolveNameEvent = std::function<std::string(TObject* sender, const std::string& src,
                                                    const std::string& base, bool picture)>;
using TScriptEvent =
    std::function<void(TObject* sender, const std::string& language, const std::string& script)>;
using TFormSubmitEvent = std::function<void(TObject* sender, const std::string& action,
                                            const std::string& method, TStringList& results)>;
using TSoundType = std::function<void(TObject* sender, const std::string& src, int loop, bool terminate)>;
using TObjectClickEvent =
    std::function<void(TObject* sender, TObject* obj, const std::string& on_click)>;
