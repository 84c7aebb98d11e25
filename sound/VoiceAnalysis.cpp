/*
 * Turns a sample vector into a VoiceProfile and scores one profile against another. Analyse calls
 * measureFrames, which runs aubio hop by hop: a phase vocoder and one mel filter bank per
 * frequency warp give band energies and loudness, and YIN gives pitch. Analyse then trims silence
 * at a threshold taken from the loudness distribution, scales loudness to 0..1, keeps pitch only
 * in loud, confident frames, and turns each warp's energies into normalised cepstral features with
 * slopes. Compare aligns the model with each of the take's feature tables by dynamic time warping,
 * keeps the cheapest and maps its cost to a similarity and stars.
 */
#include "sound/VoiceAnalysis.h"

#include "sound/AubioLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int Hop = VoiceProfile::HopSamples;
constexpr int Window = VoiceProfile::WindowSamples;
// YIN looks at 64 ms, room for two periods of a 60 Hz voice. Its frame ends later than the
// spectrum's: shifted back by this many frames so that both speak of the same moment.
constexpr int PitchWindow = 512;
// Half the pitch window's excess over the spectrum window, counted in whole hops; integer division
// drops any remainder.
constexpr int PitchLagFrames = (PitchWindow - Window) / 2 / Hop;
// Applied only to the spectrum's input, as x[n] − 0.97·x[n−1]; YIN gets the unfiltered samples.
constexpr double PreEmphasis = 0.97;
// Silence: frames quieter than the loudest by this much, or near the noise floor, are trimmed
// from both ends.
constexpr double SilenceBelowPeakDb = 35;
constexpr double SilenceAboveNoiseDb = 8;
constexpr double SpeechAtLeastBelowPeakDb = 15;
// Frames kept on each side of the trimmed speech.
constexpr int MarginFrames = 2;
// Mean band power (dB of full scale) a recording must reach somewhere to hold any sound.
constexpr double AudibleDb = -90;
// Fewer frames than this, before or after trimming, give no profile.
constexpr int MinimumFrames = 5;
constexpr double MinimumPitchHz = 60;
constexpr double MaximumPitchHz = 600;
constexpr double MinimumPitchConfidence = 0.6;
// Pitch counts only at 0.15 or more of the normalised loudness, with enough YIN confidence and
// within 60–600 Hz.
constexpr double VoicedLoudness = 0.15;
// Alignment stays within this share of either length off the diagonal.
constexpr double AlignmentBand = 0.5;

// aubio objects freed through the loaded library.
struct AubioObjects {
    // Owns every aubio object of one analysis. A pointer stays null if its allocation fails, and
    // the destructor frees only the non-null ones through the same api. ready() reports whether
    // every object exists.
    const AubioApi &api;
    fvec_t *hop = nullptr;
    fvec_t *pitchHop = nullptr;
    cvec_t *spectrum = nullptr;
    fvec_t *bands = nullptr;
    fvec_t *pitchOut = nullptr;
    aubio_pvoc_t *pvoc = nullptr;
    std::vector<aubio_filterbank_t *> filterbanks; // one per warp of the frequency axis
    aubio_pitch_t *pitch = nullptr;

    AubioObjects(const AubioApi &api, const VoiceAnalysisOptions &options)
        : api(api) {
        hop = api.newFvec(Hop);
        pitchHop = api.newFvec(Hop);
        spectrum = api.newCvec(Window);
        bands = api.newFvec(uint_t(options.bands));
        pitchOut = api.newFvec(1);
        pvoc = api.newPvoc(Window, Hop);
        for (int w = 0; w < options.warps; ++w) {
            // Factors spread evenly around 1, with the unwarped bank at index warps/2: 5 warps
            // with step 0.05 give 0.9, 0.95, 1, 1.05 and 1.1.
            const double factor = 1 + (w - options.warps / 2) * options.warpStep;
            aubio_filterbank_t *filterbank = api.newFilterbank(uint_t(options.bands), Window);
            if (filterbank)
                api.setMelCoeffs(filterbank, VoiceProfile::Rate, smpl_t(options.lowHz * factor),
                                 smpl_t(options.highHz * factor));
            // A failed bank is still stored, as null, so ready() rejects the whole set.
            filterbanks.push_back(filterbank);
        }
        // YIN looks at PitchWindow samples but advances by Hop per call, in step with the phase
        // vocoder.
        pitch = api.newPitch("yinfast", PitchWindow, Hop, VoiceProfile::Rate);
        if (pitch) {
            api.setPitchUnit(pitch, "Hz");
            api.setPitchSilence(pitch, -70);
            api.setPitchTolerance(pitch, 0.15f);
        }
    }
    ~AubioObjects() {
        if (pitch)
            api.deletePitch(pitch);
        for (aubio_filterbank_t *filterbank : filterbanks)
            if (filterbank)
                api.deleteFilterbank(filterbank);
        if (pvoc)
            api.deletePvoc(pvoc);
        for (fvec_t *vector : {hop, pitchHop, bands, pitchOut})
            if (vector)
                api.deleteFvec(vector);
        if (spectrum)
            api.deleteCvec(spectrum);
    }
    AubioObjects(const AubioObjects &) = delete;
    AubioObjects &operator=(const AubioObjects &) = delete;
    bool ready() const {
        return hop && pitchHop && spectrum && bands && pitchOut && pvoc && pitch &&
               !filterbanks.empty() &&
               std::find(filterbanks.begin(), filterbanks.end(), nullptr) == filterbanks.end();
    }
};

// Per frame of the whole recording: mel band energies, loudness in dB, pitch and its confidence.
struct Frames {
    // Number of whole hops in the recording; trailing samples short of a hop are not analysed.
    int count = 0;
    // Per warp of the frequency axis (the unwarped one in the middle): count x bands.
    std::vector<std::vector<float>> bandEnergy;
    std::vector<double> loudnessDb;
    std::vector<float> pitch;
    std::vector<float> confidence;
};

// Runs the mean-removed recording through aubio one hop per frame. Pitch runs PitchLagFrames extra
// frames, fed with zeros past the end, and its first PitchLagFrames values are then dropped. As a
// result pitch[f] matches spectrum frame f, and both vectors hold count entries. ok is false, with
// an empty result, when any aubio object is missing.
Frames measureFrames(const AubioApi &api, const std::vector<float> &samples,
                     const VoiceAnalysisOptions &options, bool &ok) {
    Frames frames;
    AubioObjects aubio(api, options);
    ok = aubio.ready();
    if (!ok)
        return frames;
    // The max avoids dividing by zero on an empty vector.
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) /
                        double(std::max<size_t>(1, samples.size()));
    const int bands = options.bands;
    frames.count = int(samples.size() / Hop);
    frames.bandEnergy.assign(aubio.filterbanks.size(),
                             std::vector<float>(size_t(frames.count) * bands));
    const size_t unwarped = aubio.filterbanks.size() / 2;
    frames.loudnessDb.resize(frames.count);
    std::vector<float> pitch(frames.count + PitchLagFrames, 0.f);
    std::vector<float> confidence(frames.count + PitchLagFrames, 0.f);
    double previous = 0;
    const uint_t bins = aubio.spectrum->length;
    for (int f = 0; f < frames.count + PitchLagFrames; ++f) {
        for (int k = 0; k < Hop; ++k) {
            const size_t index = size_t(f) * Hop + k;
            const double sample = index < samples.size() ? samples[index] - mean : 0.0;
            // previous carries across hop boundaries, so the filter runs continuously over the
            // whole recording.
            aubio.hop->data[k] = smpl_t(sample - PreEmphasis * previous);
            aubio.pitchHop->data[k] = smpl_t(sample);
            previous = sample;
        }
        api.pitchDo(aubio.pitch, aubio.pitchHop, aubio.pitchOut);
        pitch[f] = aubio.pitchOut->data[0];
        confidence[f] = api.pitchConfidence(aubio.pitch);
        // The extra frames only feed pitch; the spectrum stops at count.
        if (f >= frames.count)
            continue;
        api.pvocDo(aubio.pvoc, aubio.hop, aubio.spectrum);
        // Band power, not magnitude: the filter bank sums what it is handed.
        for (uint_t b = 0; b < bins; ++b)
            aubio.spectrum->norm[b] *= aubio.spectrum->norm[b];
        double total = 0;
        for (size_t w = 0; w < aubio.filterbanks.size(); ++w) {
            api.filterbankDo(aubio.filterbanks[w], aubio.spectrum, aubio.bands);
            for (int b = 0; b < bands; ++b) {
                const float energy = std::max<float>(0.f, aubio.bands->data[b]);
                frames.bandEnergy[w][size_t(f) * bands + b] = energy;
                // Loudness comes from the unwarped bank only, so the warps never shift the silence
                // trimming.
                if (w == unwarped)
                    total += energy;
            }
        }
        // Mean band power in dB. The 1e-12 keeps the log finite, so an all-zero frame gives −120
        // dB.
        frames.loudnessDb[f] = 10 * std::log10(total / bands + 1e-12);
    }
    frames.pitch.assign(pitch.begin() + PitchLagFrames, pitch.end());
    frames.confidence.assign(confidence.begin() + PitchLagFrames, confidence.end());
    return frames;
}

// The silence threshold: below the peak, above the noise floor, never so high that the
// quieter parts of the speech go.
double silenceThreshold(const std::vector<double> &loudnessDb) {
    // Works on a copy and needs at least one value, which Analyse ensures. The noise floor is the
    // 10th-percentile frame. With peak −20 and noise −70, the threshold is max(−55, −62) = −55;
    // with noise −50 it is −42. With noise −35 the max gives −27, but the cap of peak − 15 holds
    // it at −35.
    std::vector<double> sorted = loudnessDb;
    std::sort(sorted.begin(), sorted.end());
    const double peak = sorted.back();
    const double noise = sorted[sorted.size() / 10];
    return std::min(std::max(peak - SilenceBelowPeakDb, noise + SilenceAboveNoiseDb),
                    peak - SpeechAtLeastBelowPeakDb);
}

// Mean 0 and variance 1 in every column of a frames x dimensions table.
void normaliseColumns(std::vector<float> &table, int rows, int columns, int stride, int offset) {
    // Handles columns offset..offset+columns−1 of a rows × stride table, each one independently.
    for (int c = 0; c < columns; ++c) {
        double sum = 0;
        double squares = 0;
        for (int r = 0; r < rows; ++r) {
            const double value = table[size_t(r) * stride + offset + c];
            sum += value;
            squares += value * value;
        }
        const double mean = sum / rows;
        // Variance as E[x²] − mean², floored at 1e-9 so that a constant column turns to zeros
        // instead of NaN.
        const double deviation = std::sqrt(std::max(1e-9, squares / rows - mean * mean));
        for (int r = 0; r < rows; ++r) {
            float &value = table[size_t(r) * stride + offset + c];
            value = float((value - mean) / deviation);
        }
    }
}

// The slope of columns [from, from + count) over two frames either side, into [to, to + count).
void slopes(std::vector<float> &table, int rows, int stride, int from, int to, int count) {
    // Weights the differences at distances 1 and 2 and divides by 2·(1²+2²) = 10; rows near either
    // end reuse the first or last row. A column rising by 1 per frame gives (1·2 + 2·4)/10 = 1.
    for (int f = 0; f < rows; ++f) {
        for (int c = 0; c < count; ++c) {
            double slope = 0;
            for (int k = 1; k <= 2; ++k) {
                const int later = std::min(rows - 1, f + k);
                const int earlier = std::max(0, f - k);
                slope += k * (table[size_t(later) * stride + from + c] -
                              table[size_t(earlier) * stride + from + c]);
            }
            table[size_t(f) * stride + to + c] = float(slope / 10);
        }
    }
}

void scaleColumns(std::vector<float> &table, int rows, int stride, int from, int count,
                  double factor) {
    // Applied after normalisation, so factor sets the block's weight against the cepstra's
    // variance of 1.
    for (int f = 0; f < rows; ++f)
        for (int c = 0; c < count; ++c)
            table[size_t(f) * stride + from + c] *= float(factor);
}

// Builds a frameCount × stride table for the trimmed frames only, starting at firstFrame. Cepstra
// fill columns 0..cepstra−1, their slopes come next, and slopes of slopes follow when
// accelerationWeight is positive.
std::vector<float> computeFeatures(const std::vector<float> &bandEnergy,
                                   const VoiceAnalysisOptions &options,
                                   const VoiceProfile &profile) {
    const int bands = options.bands;
    const int rows = profile.frameCount;
    const int cepstra = options.cepstra;
    const bool accelerations = options.accelerationWeight > 0;
    const int stride = cepstra * (accelerations ? 3 : 2);
    double loudestMean = 0;
    for (int f = 0; f < rows; ++f) {
        const float *energy = &bandEnergy[size_t(profile.firstFrame + f) * bands];
        loudestMean = std::max(loudestMean, std::accumulate(energy, energy + bands, 0.0) / bands);
    }
    // The floor lies floorDb below the loudest frame's mean band energy and is added to every band
    // before the log, so near-empty bands cannot fall to huge negative values. For example,
    // floorDb 40 gives loudestMean × 1e-4.
    const double floor = loudestMean * std::pow(10.0, -options.floorDb / 10) + 1e-12;
    std::vector<double> cosines(size_t(cepstra) * bands);
    // DCT-II basis starting at k = 1, which leaves out coefficient 0, the plain sum of log
    // energies that carries the overall level.
    for (int k = 1; k <= cepstra; ++k)
        for (int b = 0; b < bands; ++b)
            cosines[size_t(k - 1) * bands + b] = std::cos(M_PI * k * (b + 0.5) / bands);
    std::vector<double> logEnergy(bands);
    std::vector<float> features(size_t(rows) * stride, 0.f);
    for (int f = 0; f < rows; ++f) {
        const float *energy = &bandEnergy[size_t(profile.firstFrame + f) * bands];
        for (int b = 0; b < bands; ++b)
            logEnergy[b] = std::log(energy[b] + floor);
        for (int k = 0; k < cepstra; ++k) {
            double sum = 0;
            for (int b = 0; b < bands; ++b)
                sum += logEnergy[b] * cosines[size_t(k) * bands + b];
            features[size_t(f) * stride + k] = float(sum);
        }
    }
    // Cepstra are normalised before their slopes are taken, so slopes are in normalised units.
    // Each slope block is normalised again before its weighting.
    normaliseColumns(features, rows, cepstra, stride, 0);
    slopes(features, rows, stride, 0, cepstra, cepstra);
    normaliseColumns(features, rows, cepstra, stride, cepstra);
    scaleColumns(features, rows, stride, cepstra, cepstra, options.deltaWeight);
    if (accelerations) {
        slopes(features, rows, stride, cepstra, 2 * cepstra, cepstra);
        normaliseColumns(features, rows, cepstra, stride, 2 * cepstra);
        scaleColumns(features, rows, stride, 2 * cepstra, cepstra, options.accelerationWeight);
    }
    // Unit-length rows make distances depend on each frame's direction, not its magnitude.
    if (options.unitFrames) {
        for (int f = 0; f < rows; ++f) {
            float *row = &features[size_t(f) * stride];
            double length = 0;
            for (int c = 0; c < stride; ++c)
                length += double(row[c]) * row[c];
            length = std::sqrt(std::max(1e-12, length));
            for (int c = 0; c < stride; ++c)
                row[c] = float(row[c] / length);
        }
    }
    return features;
}

} // namespace

std::optional<VoiceProfile> VoiceAnalysis::Analyse(const std::vector<float> &samples,
                                                   const VoiceAnalysisOptions &options) {
    const AubioApi *api = Aubio();
    // No aubio library, or fewer samples than one spectrum window, gives nothing.
    if (!api || samples.size() < size_t(Window))
        return std::nullopt;
    bool ok = false;
    const Frames frames = measureFrames(*api, samples, options, ok);
    if (!ok || frames.count < MinimumFrames)
        return std::nullopt;

    // Every frame below AudibleDb means the recording is silent.
    if (*std::max_element(frames.loudnessDb.begin(), frames.loudnessDb.end()) < AudibleDb)
        return std::nullopt;
    const double threshold = silenceThreshold(frames.loudnessDb);
    int first = 0;
    // Trims frames below the threshold from the start, then from the end; last never passes first.
    while (first < frames.count && frames.loudnessDb[first] < threshold)
        ++first;
    int last = frames.count - 1;
    while (last > first && frames.loudnessDb[last] < threshold)
        --last;
    // Margins are clamped to the recording. A span shorter than MinimumFrames after them gives
    // nothing.
    first = std::max(0, first - MarginFrames);
    last = std::min(frames.count - 1, last + MarginFrames);
    if (last - first + 1 < MinimumFrames)
        return std::nullopt;

    VoiceProfile profile;
    profile.firstFrame = first;
    profile.frameCount = last - first + 1;
    const double peak = *std::max_element(frames.loudnessDb.begin(), frames.loudnessDb.end());
    // Loudness is 0 at the threshold and 1 at the peak, clamped outside that range: a threshold of
    // −55 and a peak of −20 give a range of 35, and a frame at −37.5 scores 0.5.
    const double range = std::max(1.0, peak - threshold);
    profile.loudness.resize(profile.frameCount);
    profile.pitch.resize(profile.frameCount);
    for (int f = 0; f < profile.frameCount; ++f) {
        const int frame = first + f;
        const double loudness =
            std::clamp((frames.loudnessDb[frame] - threshold) / range, 0.0, 1.0);
        profile.loudness[f] = float(loudness);
        const float hz = frames.pitch[frame];
        const bool voiced = loudness >= VoicedLoudness &&
                            frames.confidence[frame] >= MinimumPitchConfidence &&
                            hz >= MinimumPitchHz && hz <= MaximumPitchHz;
        profile.pitch[f] = voiced ? hz : 0.f;
    }
    // Must equal the stride that computeFeatures uses.
    profile.dimensions = options.cepstra * (options.accelerationWeight > 0 ? 3 : 2);
    // The middle table is the unwarped one; the others go to warpedFeatures in warp order,
    // skipping it.
    const size_t unwarped = frames.bandEnergy.size() / 2;
    for (size_t w = 0; w < frames.bandEnergy.size(); ++w) {
        std::vector<float> features = computeFeatures(frames.bandEnergy[w], options, profile);
        if (w == unwarped)
            profile.features = std::move(features);
        else
            profile.warpedFeatures.push_back(std::move(features));
    }
    return profile;
}

namespace {

// An unreachable alignment keeps an empty path and infinite cost, so any finite alignment beats it
// in Compare.
struct Alignment {
    std::vector<std::pair<int, int>> path;
    double cost = std::numeric_limits<double>::infinity();
};

// Dynamic time warping of two feature tables, with symmetric steps: a diagonal step counts its
// distance twice, so that the total does not favour paths that cut corners. The cost is the
// weighted mean distance along the best path.
Alignment align(const VoiceProfile &model, const std::vector<float> &modelFeatures,
                const VoiceProfile &take, const std::vector<float> &takeFeatures,
                const VoiceAnalysisOptions &options) {
    const int n = model.frameCount;
    const int m = take.frameCount;
    // Only the first D dimensions are compared when the two profiles differ in width.
    const int D = std::min(model.dimensions, take.dimensions);
    // Ranges from 1 to 1 + loudWeight, so mismatches in loud frames cost more.
    const auto weight = [&](int i, int j) {
        return 1.0 + options.loudWeight * (model.loudness[i] + take.loudness[j]) / 2;
    };
    const auto distance = [&](int i, int j) {
        const float *a = &modelFeatures[size_t(i) * model.dimensions];
        const float *b = &takeFeatures[size_t(j) * take.dimensions];
        double sum = 0;
        for (int k = 0; k < D; ++k)
            sum += double(a[k] - b[k]) * (a[k] - b[k]);
        // Root mean square difference per dimension, scaled by the loudness weight.
        return std::sqrt(sum / D) * weight(i, j);
    };
    // Compares relative positions 0..1 along each recording, and always allows the end cell. With
    // n = 11 and m = 21, cell (2, 15) sits at 0.2 against 0.75 and is skipped.
    const auto inBand = [&](int i, int j) {
        const double x = n > 1 ? double(i) / (n - 1) : 0.0;
        const double y = m > 1 ? double(j) / (m - 1) : 0.0;
        return std::abs(x - y) <= AlignmentBand || (i == n - 1 && j == m - 1);
    };
    constexpr double Unreached = std::numeric_limits<double>::infinity();
    std::vector<double> total(size_t(n) * m, Unreached);
    enum Step : quint8 { Diagonal, Down, Right };
    std::vector<quint8> from(size_t(n) * m, Diagonal);
    const auto at = [m](int i, int j) {
        return size_t(i) * m + j;
    };
    // The start cell counts as a diagonal step, so its distance is doubled, matching the
    // normaliser's 2·weight(0, 0).
    total[0] = 2 * distance(0, 0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            // Skipped cells stay infinite, so no path passes through them.
            if ((i == 0 && j == 0) || !inBand(i, j))
                continue;
            const double d = distance(i, j);
            double best = Unreached;
            Step step = Diagonal;
            // Strict comparisons make ties prefer the diagonal step, then down, then right.
            if (i > 0 && j > 0 && total[at(i - 1, j - 1)] + 2 * d < best)
                best = total[at(i - 1, j - 1)] + 2 * d;
            if (i > 0 && total[at(i - 1, j)] + d < best) {
                best = total[at(i - 1, j)] + d;
                step = Down;
            }
            if (j > 0 && total[at(i, j - 1)] + d < best) {
                best = total[at(i, j - 1)] + d;
                step = Right;
            }
            total[at(i, j)] = best;
            from[at(i, j)] = step;
        }
    }
    Alignment alignment;
    if (!std::isfinite(total[at(n - 1, m - 1)]))
        return alignment;
    int i = n - 1;
    int j = m - 1;
    double normaliser = 0;
    while (true) {
        alignment.path.emplace_back(i, j);
        if (i == 0 && j == 0) {
            normaliser += 2 * weight(0, 0);
            break;
        }
        // An edge cell has one way in, whatever was stored.
        Step step = Step(from[at(i, j)]);
        if (i == 0)
            step = Right;
        else if (j == 0)
            step = Down;
        // The normaliser sums weight × step count along the path, the same multipliers total
        // applied to the distances. The cost is therefore the weighted mean of the unweighted RMS
        // distance.
        normaliser += (step == Diagonal ? 2 : 1) * weight(i, j);
        if (step != Right)
            --i;
        if (step != Down)
            --j;
    }
    std::reverse(alignment.path.begin(), alignment.path.end());
    alignment.cost = total[at(n - 1, m - 1)] / normaliser;
    return alignment;
}

} // namespace

VoiceComparison VoiceAnalysis::Compare(const VoiceProfile &model, const VoiceProfile &take,
                                       const VoiceAnalysisOptions &options) {
    VoiceComparison comparison;
    // An empty profile leaves the comparison at its defaults, with no path.
    if (model.frameCount == 0 || take.frameCount == 0)
        return comparison;
    // The take's voice, warped to the model's as well as it goes.
    Alignment best = align(model, model.features, take, take.features, options);
    // The unwarped take sits in best first; a warped table replaces it only when strictly cheaper.
    for (const std::vector<float> &warped : take.warpedFeatures) {
        Alignment alignment = align(model, model.features, take, warped, options);
        if (alignment.cost < best.cost)
            best = std::move(alignment);
    }
    comparison.path = std::move(best.path);
    comparison.cost = best.cost;
    comparison.similarity = SimilarityOfCost(comparison.cost);
    comparison.stars = StarsOfSimilarity(comparison.similarity);
    return comparison;
}

double VoiceAnalysis::SimilarityOfCost(double cost) {
    // Set on the evaluation set (bench/pronunciation), by its medians: a clean take of the same
    // word in another voice costs about 0.93 (74, four stars), the same as a headset records it
    // about 1.4 (50, three), a minimal pair as recorded 1.6 (40, two), another word 2.0 (24, one).
    const double scaled = std::max(0.0, cost) / 1.7;
    // A cost of 1.7 gives 100·e⁻¹ ≈ 36.8, which is two stars. Negative costs count as 0, giving
    // 100, and an infinite cost gives 0.
    return 100.0 * std::exp(-scaled * scaled);
}

int VoiceAnalysis::StarsOfSimilarity(double similarity) {
    // Thresholds are inclusive: 80 is five stars, 79.9 four.
    if (similarity >= 80)
        return 5;
    if (similarity >= 65)
        return 4;
    if (similarity >= 50)
        return 3;
    if (similarity >= 35)
        return 2;
    return 1;
}
