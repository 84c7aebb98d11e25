#include "sound/CodecLibraries.h"

#include "sound/LibraryFunction.h"

#include <memory>

namespace {

// A library stays loaded for the rest of the run (decoders run in it on the audio threads):
// QLibrary does not unload on destruction, so the handle is kept only to be freed at exit.
template<typename Api> struct Loaded {
    std::unique_ptr<QLibrary> library;
    std::unique_ptr<Api> api;
};

std::unique_ptr<QLibrary> openLibrary(const char *name, int major) {
    auto library = std::make_unique<QLibrary>(QString::fromLatin1(name), major);
    if (!library->load()) {
        qWarning("cannot load the %s library: %s", name, qPrintable(library->errorString()));
        return nullptr;
    }
    return library;
}

#define VELTARO_RESOLVE(library, api, member, function)                                            \
    ResolveFunction(library, VELTARO_EXPORTED_NAME(function), api->member)

Loaded<SndfileApi> loadSndfile() {
    Loaded<SndfileApi> loaded;
    loaded.library = openLibrary("sndfile", 1); // libsndfile.so.1
    if (!loaded.library)
        return loaded;
    QLibrary &library = *loaded.library;
    auto api = std::make_unique<SndfileApi>();
    const bool complete = VELTARO_RESOLVE(library, api, openVirtual, sf_open_virtual) &&
                          VELTARO_RESOLVE(library, api, close, sf_close) &&
                          VELTARO_RESOLVE(library, api, readfShort, sf_readf_short) &&
                          VELTARO_RESOLVE(library, api, readfFloat, sf_readf_float) &&
                          VELTARO_RESOLVE(library, api, seek, sf_seek);
    if (!complete) {
        qWarning("the sndfile library lacks functions the program needs");
        return loaded;
    }
    loaded.api = std::move(api);
    return loaded;
}

Loaded<Mpg123Api> loadMpg123() {
    Loaded<Mpg123Api> loaded;
    loaded.library = openLibrary("mpg123", 0); // libmpg123.so.0
    if (!loaded.library)
        return loaded;
    QLibrary &library = *loaded.library;
    auto api = std::make_unique<Mpg123Api>();
    const bool complete =
        VELTARO_RESOLVE(library, api, init, mpg123_init) &&
        VELTARO_RESOLVE(library, api, create, mpg123_new) &&
        VELTARO_RESOLVE(library, api, destroy, mpg123_delete) &&
        VELTARO_RESOLVE(library, api, param, mpg123_param) &&
        VELTARO_RESOLVE(library, api, replaceReaderHandle, mpg123_replace_reader_handle) &&
        VELTARO_RESOLVE(library, api, openHandle, mpg123_open_handle) &&
        VELTARO_RESOLVE(library, api, getState, mpg123_getstate) &&
        VELTARO_RESOLVE(library, api, getFormat, mpg123_getformat) &&
        VELTARO_RESOLVE(library, api, close, mpg123_close) &&
        VELTARO_RESOLVE(library, api, read, mpg123_read) &&
        VELTARO_RESOLVE(library, api, seek, mpg123_seek) &&
        VELTARO_RESOLVE(library, api, length, mpg123_length) &&
        VELTARO_RESOLVE(library, api, scan, mpg123_scan) &&
        VELTARO_RESOLVE(library, api, formatNone, mpg123_format_none) &&
        VELTARO_RESOLVE(library, api, rates, mpg123_rates) &&
        VELTARO_RESOLVE(library, api, format, mpg123_format);
    if (!complete) {
        qWarning("the mpg123 library lacks functions the program needs");
        return loaded;
    }
    api->init();
    loaded.api = std::move(api);
    return loaded;
}

} // namespace

const SndfileApi *Sndfile() {
    static const Loaded<SndfileApi> sndfile = loadSndfile();
    return sndfile.api.get();
}

const Mpg123Api *Mpg123() {
    static const Loaded<Mpg123Api> mpg123 = loadMpg123();
    return mpg123.api.get();
}
