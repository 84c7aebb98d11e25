#pragma once

#include <aubio/aubio.h>

// aubio is loaded when the first take is compared, not when the program starts: with what it
// brings (FFTW, libsamplerate, the ffmpeg libraries) it is a dozen libraries that most runs
// never need. Each function pointer has the type of its declaration.
struct AubioApi {
    decltype(&::new_fvec) newFvec = nullptr;
    decltype(&::del_fvec) deleteFvec = nullptr;
    decltype(&::new_cvec) newCvec = nullptr;
    decltype(&::del_cvec) deleteCvec = nullptr;
    decltype(&::new_aubio_pvoc) newPvoc = nullptr;
    decltype(&::aubio_pvoc_do) pvocDo = nullptr;
    decltype(&::del_aubio_pvoc) deletePvoc = nullptr;
    decltype(&::new_aubio_filterbank) newFilterbank = nullptr;
    decltype(&::aubio_filterbank_set_mel_coeffs) setMelCoeffs = nullptr;
    decltype(&::aubio_filterbank_do) filterbankDo = nullptr;
    decltype(&::del_aubio_filterbank) deleteFilterbank = nullptr;
    decltype(&::new_aubio_pitch) newPitch = nullptr;
    decltype(&::aubio_pitch_set_unit) setPitchUnit = nullptr;
    decltype(&::aubio_pitch_set_silence) setPitchSilence = nullptr;
    decltype(&::aubio_pitch_set_tolerance) setPitchTolerance = nullptr;
    decltype(&::aubio_pitch_do) pitchDo = nullptr;
    decltype(&::aubio_pitch_get_confidence) pitchConfidence = nullptr;
    decltype(&::del_aubio_pitch) deletePitch = nullptr;
};

// Loaded on first call, once for the run; null (with a warning) when the library or one of its
// functions is missing.
const AubioApi *Aubio();
