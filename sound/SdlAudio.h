#pragma once

#include <SDL.h>

// The SDL functions the audio engine calls, taken from the system's SDL 2 library when sound is
// first needed rather than linked: SDL brings the sound-server and window-system libraries with
// it, and loading them all before the program's first frame would slow every start.
struct SdlAudioApi {
    decltype(&SDL_GetVersion) GetVersion = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&SDL_GetDefaultAudioInfo) GetDefaultAudioInfo = nullptr;
    decltype(&SDL_GetNumAudioDevices) GetNumAudioDevices = nullptr;
    decltype(&SDL_GetAudioDeviceName) GetAudioDeviceName = nullptr;
    decltype(&SDL_free) free = nullptr;
};

// The functions, loading the library on the first call; null when it cannot be loaded or lacks
// one of them (the engine then has no devices and the version check fails).
const SdlAudioApi *SdlAudio();
