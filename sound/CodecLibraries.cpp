/*
 * Loads libsndfile and libmpg123 lazily through QLibrary and fills function-pointer tables for
 * them. Sndfile() and Mpg123() each build their table once in a function-local static through
 * load(), which opens the library by name and major version and then runs a resolver lambda over
 * the needed symbols. A table is handed out only when the library opened and every symbol
 * resolved; otherwise callers get null. For mpg123, its init function is called right after
 * resolving and before the table is published.
 */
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

// The library `name` with its functions, resolved by `resolveAll`; no api when either fails.
template<typename Api, typename ResolveAll>
Loaded<Api> load(const char *name, int major, ResolveAll resolveAll) {
    Loaded<Api> loaded;
    loaded.library = openLibrary(name, major);
    if (!loaded.library)
        return loaded;
    auto api = std::make_unique<Api>();
    // The resolver chains its lookups with &&, so it stops at the first missing symbol; the partly
    // filled api is then discarded and only the library handle is kept.
    if (!resolveAll(*loaded.library, *api)) {
        qWarning("the %s library lacks functions the program needs", name);
        return loaded;
    }
    loaded.api = std::move(api);
    return loaded;
}

// Expands only inside the resolver lambdas, where `library` and `api` name the lambda's
// parameters; it is undefined again after its last use.
#define VELTARO_RESOLVE(member, function)                                                          \
    ResolveFunction(library, VELTARO_EXPORTED_NAME(function), api.member)

Loaded<SndfileApi> loadSndfile() {
    // libsndfile.so.1
    return load<SndfileApi>("sndfile", 1, [](QLibrary &library, SndfileApi &api) {
        return VELTARO_RESOLVE(openVirtual, sf_open_virtual) && VELTARO_RESOLVE(close, sf_close) &&
               VELTARO_RESOLVE(readfShort, sf_readf_short) &&
               VELTARO_RESOLVE(readfFloat, sf_readf_float) && VELTARO_RESOLVE(seek, sf_seek);
    });
}

Loaded<Mpg123Api> loadMpg123() {
    // libmpg123.so.0
    Loaded<Mpg123Api> loaded = load<Mpg123Api>("mpg123", 0, [](QLibrary &library, Mpg123Api &api) {
        return VELTARO_RESOLVE(init, mpg123_init) && VELTARO_RESOLVE(create, mpg123_new) &&
               VELTARO_RESOLVE(destroy, mpg123_delete) && VELTARO_RESOLVE(param, mpg123_param) &&
               VELTARO_RESOLVE(replaceReaderHandle, mpg123_replace_reader_handle) &&
               VELTARO_RESOLVE(openHandle, mpg123_open_handle) &&
               VELTARO_RESOLVE(getState, mpg123_getstate) &&
               VELTARO_RESOLVE(getFormat, mpg123_getformat) &&
               VELTARO_RESOLVE(close, mpg123_close) && VELTARO_RESOLVE(read, mpg123_read) &&
               VELTARO_RESOLVE(seek, mpg123_seek) && VELTARO_RESOLVE(length, mpg123_length) &&
               VELTARO_RESOLVE(scan, mpg123_scan) &&
               VELTARO_RESOLVE(formatNone, mpg123_format_none) &&
               VELTARO_RESOLVE(rates, mpg123_rates) && VELTARO_RESOLVE(format, mpg123_format);
    });
    if (loaded.api)
        loaded.api->init();
    return loaded;
}

#undef VELTARO_RESOLVE

} // namespace

const SndfileApi *Sndfile() {
    // A function-local static is initialized on the first call only, and the language makes that
    // initialization thread-safe, so concurrent first calls still load the library once.
    static const Loaded<SndfileApi> sndfile = loadSndfile();
    return sndfile.api.get();
}

const Mpg123Api *Mpg123() {
    static const Loaded<Mpg123Api> mpg123 = loadMpg123();
    return mpg123.api.get();
}
