#include "sound/SdlAudio.h"

#include "sound/LibraryFunction.h"

#include <memory>

namespace {

// The library by its file name with SDL 2's major version, as the system installs it.
std::unique_ptr<QLibrary> openLibrary() {
#if defined(Q_OS_WIN)
    auto library = std::make_unique<QLibrary>(QStringLiteral("SDL2"));
#else
    auto library = std::make_unique<QLibrary>(QStringLiteral("SDL2-2.0"), 0); // libSDL2-2.0.so.0
#endif
    if (!library->load()) {
        qWarning("cannot load the SDL 2 library: %s", qPrintable(library->errorString()));
        return nullptr;
    }
    return library;
}

// The library stays loaded for the rest of the run (audio threads run in it): QLibrary does not
// unload on destruction, so the handle is kept only to be freed at exit.
struct LoadedSdl {
    std::unique_ptr<QLibrary> library;
    std::unique_ptr<SdlAudioApi> api;
};

LoadedSdl load() {
    LoadedSdl loaded;
    loaded.library = openLibrary();
    if (!loaded.library)
        return loaded;
    QLibrary *library = loaded.library.get();
    auto api = std::make_unique<SdlAudioApi>();
    const bool complete =
        ResolveFunction(*library, "SDL_GetVersion", api->GetVersion) &&
        ResolveFunction(*library, "SDL_SetHint", api->SetHint) &&
        ResolveFunction(*library, "SDL_InitSubSystem", api->InitSubSystem) &&
        ResolveFunction(*library, "SDL_QuitSubSystem", api->QuitSubSystem) &&
        ResolveFunction(*library, "SDL_OpenAudioDevice", api->OpenAudioDevice) &&
        ResolveFunction(*library, "SDL_CloseAudioDevice", api->CloseAudioDevice) &&
        ResolveFunction(*library, "SDL_PauseAudioDevice", api->PauseAudioDevice) &&
        ResolveFunction(*library, "SDL_LockAudioDevice", api->LockAudioDevice) &&
        ResolveFunction(*library, "SDL_UnlockAudioDevice", api->UnlockAudioDevice) &&
        ResolveFunction(*library, "SDL_GetCurrentAudioDriver", api->GetCurrentAudioDriver) &&
        ResolveFunction(*library, "SDL_GetDefaultAudioInfo", api->GetDefaultAudioInfo) &&
        ResolveFunction(*library, "SDL_GetNumAudioDevices", api->GetNumAudioDevices) &&
        ResolveFunction(*library, "SDL_GetAudioDeviceName", api->GetAudioDeviceName) &&
        ResolveFunction(*library, "SDL_free", api->free);
    if (!complete) {
        qWarning("the SDL library lacks audio functions the program needs");
        return loaded;
    }
    loaded.api = std::move(api);
    return loaded;
}

} // namespace

const SdlAudioApi *SdlAudio() {
    static const LoadedSdl sdl = load();
    return sdl.api.get();
}
