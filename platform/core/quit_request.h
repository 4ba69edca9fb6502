// A request to end the program that may arrive while it is busy (a signal
// from the session or the terminal). Long work (opening a publication,
// walking its pages, expanding a member) looks at it between steps and
// stops, so that the program gets back to its event loop, ends the ordinary
// way and cleans up after itself.
#pragma once

#include "platform/core/exceptions.h"

// What long work raises when it stops for a quit request.
FV_DECLARE_EXCEPTION(EQuitRequested, Exception);

// Marks the request; safe to call from a signal handler.
void RequestQuit() noexcept;
bool QuitRequested() noexcept;
// EQuitRequested when a quit was requested.
void StopIfQuitRequested();
// Forgets the request (tests only: a real request ends the program).
void ClearQuitRequest() noexcept;
