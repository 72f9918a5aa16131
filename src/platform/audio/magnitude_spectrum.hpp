#pragma once
#include <complex>
#include <span>

namespace eng {

class AudioSource;

// In-place radix-2 FFT (forward, unscaled). data.size() must be a power of two.
void fft(std::span<std::complex<float>> data);

// The symmetric Blackman window over w.size() points.
void blackmanWindow(std::span<float> w);

// Magnitudes of `samples` (2 x out.size() of them) through a Blackman window, scaled so that
// a sine of amplitude A centred on bin k reads A in out[k]. Bin k is k / samples.size() of
// the sample rate. Sizes that are not a power of two give zeros.
void magnitudeSpectrum(std::span<const float> samples, std::span<float> out);

// What AudioSource::getSpectrumData returns: the source's clip and one-shots, at its volume,
// over the 2 x out.size() output samples up to its position, heard at `outputRate`.
void sourceSpectrum(const AudioSource& source, int outputRate, int channel, std::span<float> out);

} // namespace eng
