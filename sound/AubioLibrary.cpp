/*
 * Loads the aubio shared library on first use and resolves the functions the program calls into an
 * AubioApi table. Aubio() returns that table, or null when the library cannot be loaded or lacks
 * any function, so callers have to check for null. The attempt is made once per process, and its
 * result, success or failure, is kept in a function-local static.
 */
#include "sound/AubioLibrary.h"

#include "sound/LibraryFunction.h"

#include <memory>

namespace {

struct LoadedAubio {
    // Held for as long as `api`, since the resolved function pointers point into this loaded
    // library.
    std::unique_ptr<QLibrary> library;
    std::unique_ptr<AubioApi> api;
};

// Pairs an AubioApi member with the exported library function it is resolved from.
#define VELTARO_RESOLVE(member, function)                                                          \
    ResolveFunction(library, VELTARO_EXPORTED_NAME(function), api.member)

bool resolveAll(QLibrary &library, AubioApi &api) {
    // The && chain stops at the first function that does not resolve, and the whole check then
    // fails.
    return VELTARO_RESOLVE(newFvec, new_fvec) && VELTARO_RESOLVE(deleteFvec, del_fvec) &&
           VELTARO_RESOLVE(newCvec, new_cvec) && VELTARO_RESOLVE(deleteCvec, del_cvec) &&
           VELTARO_RESOLVE(newPvoc, new_aubio_pvoc) && VELTARO_RESOLVE(pvocDo, aubio_pvoc_do) &&
           VELTARO_RESOLVE(deletePvoc, del_aubio_pvoc) &&
           VELTARO_RESOLVE(newFilterbank, new_aubio_filterbank) &&
           VELTARO_RESOLVE(setMelCoeffs, aubio_filterbank_set_mel_coeffs) &&
           VELTARO_RESOLVE(filterbankDo, aubio_filterbank_do) &&
           VELTARO_RESOLVE(deleteFilterbank, del_aubio_filterbank) &&
           VELTARO_RESOLVE(newPitch, new_aubio_pitch) &&
           VELTARO_RESOLVE(setPitchUnit, aubio_pitch_set_unit) &&
           VELTARO_RESOLVE(setPitchSilence, aubio_pitch_set_silence) &&
           VELTARO_RESOLVE(setPitchTolerance, aubio_pitch_set_tolerance) &&
           VELTARO_RESOLVE(pitchDo, aubio_pitch_do) &&
           VELTARO_RESOLVE(pitchConfidence, aubio_pitch_get_confidence) &&
           VELTARO_RESOLVE(deletePitch, del_aubio_pitch);
}

#undef VELTARO_RESOLVE

LoadedAubio loadAubio() {
    LoadedAubio loaded;
    // libaubio.so.5
    loaded.library = std::make_unique<QLibrary>(QStringLiteral("aubio"), 5);
    if (!loaded.library->load()) {
        qWarning("cannot load the aubio library: %s", qPrintable(loaded.library->errorString()));
        return loaded;
    }
    auto api = std::make_unique<AubioApi>();
    // A partly resolved table is thrown away, so `api` stays null while the library itself stays
    // loaded.
    if (!resolveAll(*loaded.library, *api)) {
        qWarning("the aubio library lacks functions the program needs");
        return loaded;
    }
    loaded.api = std::move(api);
    return loaded;
}

} // namespace

const AubioApi *Aubio() {
    // Initialised once, on the first call, by the language's thread-safe rule for local statics.
    static const LoadedAubio aubio = loadAubio();
    return aubio.api.get();
}
