#pragma once

// Spectral helpers on doubles. Complex data is interleaved (real, imaginary) pairs.

// sin(x) / x, and 1 near 0.
double Sinc(double x);

// In-place radix-2 transform of n complex values (2n doubles). Sign +1 computes
// X[k] = sum x[j] e^(+2 pi i jk / n) unscaled; sign -1 is its inverse, scaled by 1 / n.
// Does nothing unless n is a power of two.
void ComplexFFT(double* data, int n, int sign);

// In-place transform of n real values in a buffer of n + 2 doubles. Sign +1 leaves the bins 0 to
// n / 2 as n / 2 + 1 complex pairs (same convention as ComplexFFT); sign -1 turns that layout
// back into the n samples. Does nothing unless n is a power of two of at least 2.
void RealFFT(double* data, int n, int sign);

// Both convert count doubles (count / 2 pairs) read from source + sourceOffset and written to
// destination + destinationOffset; an overlapping move within one array stays correct.
void PolarToRect(const double* source, int sourceOffset, double* destination, int destinationOffset,
                 int count);
void RectToPolar(const double* source, int sourceOffset, double* destination, int destinationOffset,
                 int count);
