#pragma once

#include <memory>

// Window type codes of MakeWindow; every other code gives Hamming.
enum WindowType
{
  kWindowHamming = 0,
  kWindowBlackman = 1,
  kWindowKaiser4 = 2,
  kWindowKaiser5 = 3,
  kWindowKaiser6 = 4,
  kWindowKaiser8 = 5,
  kWindowRectangular = 6,
  kWindowHann = 7,
  kWindowTriangle = 8,
  kWindowBlackmanHarris4 = 9,
  kWindowFlatTop = 10,
  kWindowHannSquared = 11,
  kWindowSinc = 12,
  kWindowBlackmanHarris7 = 13,
};

// Fills n values of a Kaiser window centred on index trunc(n / 2); when normalise is not 0 they
// are scaled to sum to 1. A one-value window is 1. Returns output.
double* KaiserWindow(double* output, int n, double beta, int normalise);

// A new window of n values by type code, normalised like KaiserWindow. A one-value window is 1;
// null when n is below 1.
std::unique_ptr<double[]> MakeWindow(int n, int type, int normalise);
