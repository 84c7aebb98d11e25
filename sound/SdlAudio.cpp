#include "sound/SdlAudio.h"

#include <QLibrary>
#include <memory>

namespace {

// The library by its file name with SDL 2's major version, as the system installs it.
QLibrary *openLibrary() {
#if defined(Q_OS_WIN)
    auto *library = new QLibrary(QStringLiteral("SDL2"));
#else
    auto *library = new QLibrary(QStringLiteral("SDL2-2.0"), 0); // libSDL2-2.0.so.0
#endif
    if (!library->load()) {
        qWarning("cannot load the SDL 2 library: %s", qPrintable(library->errorString()));
        delete library;
        return nullptr;
    }
    return library; // kept loaded for the rest of the run: audio threads run in it
}

template<typename Function> bool resolve(QLibrary &library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

std::unique_ptr<SdlAudioApi> load() {
    QLibrary *library = openLibrary();
    if (!library)
        return nullptr;
    auto api = std::make_unique<SdlAudioApi>();
    const bool complete =
        resolve(*library, "SDL_GetVersion", api->GetVersion) &&
        resolve(*library, "SDL_SetHint", api->SetHint) &&
        resolve(*library, "SDL_InitSubSystem", api->InitSubSystem) &&
        resolve(*library, "SDL_QuitSubSystem", api->QuitSubSystem) &&
        resolve(*library, "SDL_OpenAudioDevice", api->OpenAudioDevice) &&
        resolve(*library, "SDL_CloseAudioDevice", api->CloseAudioDevice) &&
        resolve(*library, "SDL_PauseAudioDevice", api->PauseAudioDevice) &&
        resolve(*library, "SDL_LockAudioDevice", api->LockAudioDevice) &&
        resolve(*library, "SDL_UnlockAudioDevice", api->UnlockAudioDevice) &&
        resolve(*library, "SDL_GetCurrentAudioDriver", api->GetCurrentAudioDriver) &&
        resolve(*library, "SDL_GetDefaultAudioInfo", api->GetDefaultAudioInfo) &&
        resolve(*library, "SDL_GetNumAudioDevices", api->GetNumAudioDevices) &&
        resolve(*library, "SDL_GetAudioDeviceName", api->GetAudioDeviceName) &&
        resolve(*library, "SDL_free", api->free);
    if (!complete) {
        qWarning("the SDL library lacks audio functions the program needs");
        return nullptr;
    }
    return api;
}

} // namespace

const SdlAudioApi *SdlAudio() {
    static const std::unique_ptr<SdlAudioApi> api = load();
    return api.get();
}
