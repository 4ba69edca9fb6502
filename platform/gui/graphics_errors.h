// Errors of the drawing layer.
#pragma once

#include "platform/core/exceptions.h"

FV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
FV_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
FV_DECLARE_EXCEPTION(EOutOfResources, Exception);
