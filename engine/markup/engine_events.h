// The events the engine raises to its host, with one C++ signature each.
// Text is Windows-1252 bytes; "var" arguments of the handlers are
// references. An event counts as assigned when its function is set.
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

// The link under the mouse changes (SRC empty when it leaves a link).
using THotSpotEvent = std::function<void(TObject* sender, const std::string& src)>;
// A link is clicked; Handled starts false.
using THotSpotClickEvent = std::function<void(TObject* sender, const std::string& src, bool& handled)>;
// First image source: the host fills Bitmap (left empty for none) and may
// name a transparent Color (-1 for none). The document keeps a copy.
using TGetBitmapEvent =
    std::function<void(TObject* sender, const std::string& src, TBitmap& bitmap, TColor& color)>;
// Second image source: the host returns a memory stream, which stays the
// host's.
using TGetImageEvent =
    std::function<void(TObject* sender, const std::string& src, TMemoryStream*& stream)>;
// Resolving a name that a document gives (a link, a frame's SRC, a
// picture's SRC) against the document it stands in: Base is that
// document's own resolved name ("" for none), Picture tells a picture from
// a page. The result is the name of the file or member the host will
// deliver for it, the same for every document that means the same file
// ("" when there is none). A resolved name resolves to itself. The engine
// asks for pages and pictures by their resolved names and caches pictures
// under them.
using TResolveNameEvent = std::function<std::string(TObject* sender, const std::string& src,
                                                    const std::string& base, bool picture)>;
using TScriptEvent =
    std::function<void(TObject* sender, const std::string& language, const std::string& script)>;
using TFormSubmitEvent = std::function<void(TObject* sender, const std::string& action,
                                            const std::string& method, TStringList& results)>;
using TNotifyEvent = std::function<void(TObject* sender)>;
using TProcessingEvent = std::function<void(TObject* sender, bool processing_on)>;
using TSoundType = std::function<void(TObject* sender, const std::string& src, int loop, bool terminate)>;
using TObjectClickEvent =
    std::function<void(TObject* sender, TObject* obj, const std::string& on_click)>;
using TPagePrinted = std::function<void(TObject* sender, TCanvas& canvas, int num_page, int w, int h,
                                        bool& stop_printing)>;
// Frame viewer events.
using THotSpotTargetClickEvent = std::function<void(
    TObject* sender, const std::string& target, const std::string& url, bool& handled)>;
using THotSpotTargetEvent =
    std::function<void(TObject* sender, const std::string& target, const std::string& url)>;
using TWindowRequestEvent =
    std::function<void(TObject* sender, const std::string& target, const std::string& url)>;
// Document requests; a returned stream passes to the engine.
using TStreamRequestEvent =
    std::function<void(TObject* sender, const std::string& src, std::unique_ptr<TStream>& stream)>;
using TBufferRequestEvent =
    std::function<void(TObject* sender, const std::string& src, std::string& buffer)>;
using TStringsRequestEvent =
    std::function<void(TObject* sender, const std::string& src, TStringList*& strings)>;
using TFileRequestEvent =
    std::function<void(TObject* sender, const std::string& src, std::string& new_name)>;
