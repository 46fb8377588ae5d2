// The SDL2 calls the window makes, from the library opened on first use:
// loading SDL2 costs every gaugehost process several milliseconds, and
// only `view` needs it. Calls go through sdl(), as sdl().SDL_CreateWindow(...).
#pragma once

#include <SDL.h>

namespace gaugehost::view {

#define GAUGEHOST_SDL_CALLS(X)            \
    X(SDL_InitSubSystem)                  \
    X(SDL_QuitSubSystem)                  \
    X(SDL_GetError)                       \
    X(SDL_SetHint)                        \
    X(SDL_SetHintWithPriority)            \
    X(SDL_GetTicks64)                     \
    X(SDL_GetCurrentVideoDriver)          \
    X(SDL_GetNumVideoDisplays)            \
    X(SDL_GetDisplayName)                 \
    X(SDL_GetDisplayBounds)               \
    X(SDL_GetDisplayUsableBounds)         \
    X(SDL_GetCurrentDisplayMode)          \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow)                  \
    X(SDL_GetWindowID)                    \
    X(SDL_SetWindowTitle)                 \
    X(SDL_GetWindowSize)                  \
    X(SDL_SetWindowSize)                  \
    X(SDL_GetWindowPosition)              \
    X(SDL_GetWindowDisplayIndex)          \
    X(SDL_SetWindowMinimumSize)           \
    X(SDL_CreateRenderer)                 \
    X(SDL_DestroyRenderer)                \
    X(SDL_GetRendererInfo)                \
    X(SDL_GetRendererOutputSize)          \
    X(SDL_CreateTexture)                  \
    X(SDL_DestroyTexture)                 \
    X(SDL_UpdateTexture)                  \
    X(SDL_SetTextureBlendMode)            \
    X(SDL_SetRenderDrawColor)             \
    X(SDL_RenderClear)                    \
    X(SDL_RenderCopy)                     \
    X(SDL_RenderPresent)                  \
    X(SDL_PollEvent)                      \
    X(SDL_WaitEventTimeout)               \
    X(SDL_PumpEvents)                     \
    X(SDL_GetKeyFromName)                 \
    X(SDL_CaptureMouse)                   \
    X(SDL_CreateSystemCursor)             \
    X(SDL_CreateColorCursor)              \
    X(SDL_SetCursor)                      \
    X(SDL_FreeCursor)                     \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_FreeSurface)                    \
    X(SDL_JoystickOpen)                   \
    X(SDL_JoystickClose)                  \
    X(SDL_JoystickName)                   \
    X(SDL_JoystickInstanceID)             \
    X(SDL_JoystickAttachVirtualEx)        \
    X(SDL_JoystickDetachVirtual)          \
    X(SDL_JoystickSetVirtualButton)       \
    X(SDL_JoystickSetVirtualAxis)         \
    X(SDL_JoystickSetVirtualHat)          \
    X(SDL_OpenAudioDevice)                \
    X(SDL_CloseAudioDevice)

struct SdlCalls {
#define GAUGEHOST_SDL_SLOT(name) decltype(&::name) name = nullptr;
    GAUGEHOST_SDL_CALLS(GAUGEHOST_SDL_SLOT)
#undef GAUGEHOST_SDL_SLOT
};

// SDL2, opened on the first call; throws HostError when it cannot be
// loaded or lacks a call.
const SdlCalls& sdl();

// "SDL: WHY", the last error SDL reported.
const char* sdl_error();

}  // namespace gaugehost::view
