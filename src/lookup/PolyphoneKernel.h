// The model's arithmetic, included by Polyphones.cpp twice: once for any x86-64 processor and once
// for those with AVX2 and FMA (eight floats a step, multiply and add in one), chosen at load.
// No include guard: each inclusion makes the functions in the namespace around it.

// tanh as a rational function (the one Eigen uses for float): of x clamped to ±7.9 by clampForTanh(), where it reaches
// ±1, it is within 4e-7 of tanh(x) everywhere. Written without calls or branches so that a loop over it becomes
// vector instructions.
inline float fastTanh(float x) {
    constexpr float a1 = 4.89352455891786e-03f, a3 = 6.37261928875436e-04f, a5 = 1.48572235717979e-05f,
                    a7 = 5.12229709037114e-08f, a9 = -8.60467152213735e-11f, a11 = 2.00018790482477e-13f,
                    a13 = -2.76076847742355e-16f;
    constexpr float b0 = 4.89352518554385e-03f, b2 = 2.26843463243900e-03f, b4 = 1.18534705686654e-04f,
                    b6 = 1.19825839466702e-06f;
    const float x2 = x * x;
    float p = x2 * a13 + a11;
    p = x2 * p + a9;
    p = x2 * p + a7;
    p = x2 * p + a5;
    p = x2 * p + a3;
    p = x2 * p + a1;
    p = x * p;
    float q = x2 * b6 + b4;
    q = x2 * q + b2;
    q = x2 * q + b0;
    return p / q;
}

// out = in + Σ x[k] · rows[k] for N outputs and K inputs (rows: K rows of N floats), the product every layer of the
// model is made of. Taken 32 outputs at a time, which the compiler keeps in vector registers across all K inputs.
// Not inlined: inside step(), GCC unrolls the blocks before it vectorises them and leaves them scalar, twice as slow.
template <int N, int K>
[[gnu::noinline]] void multiplyAdd(const float* __restrict in, const float* __restrict rows, const float* __restrict x,
                                   float* __restrict out) {
    constexpr int kBlock = 32;
    static_assert(N % kBlock == 0);
    for (int b = 0; b < N; b += kBlock) {
        float sum[kBlock];
#pragma GCC unroll 32
        for (int r = 0; r < kBlock; ++r)
            sum[r] = in[b + r];
        for (int k = 0; k < K; ++k) {
            const float xk = x[k];
            const float* __restrict row = rows + k * N + b;
#pragma GCC unroll 32
            for (int r = 0; r < kBlock; ++r)
                sum[r] += row[r] * xk;
        }
#pragma GCC unroll 32
        for (int r = 0; r < kBlock; ++r)
            out[b + r] = sum[r];
    }
}

// Each value clamped to the range fastTanh() is made for. Stored rather than passed on to fastTanh(), which keeps the
// loop free of branches.
template <int N> inline void clampForTanh(const float* __restrict from, float* __restrict to) {
    constexpr float kClamp = 7.90531110763549805f;
    for (int r = 0; r < N; ++r) {
        const float x = from[r];
        to[r] = x < -kClamp ? -kClamp : (x > kClamp ? kClamp : x);
    }
}

// One step of one direction. The sigmoid gates' rows (input, forget, output) come halved from load(), so that
// sigmoid(x) = 0.5 + 0.5 tanh(x / 2) lets one tanh loop serve all four gates.
void step(const float* __restrict input, const float* __restrict recurrent, const float* __restrict previous,
          float* __restrict cell, float* __restrict next) {
    alignas(64) float gates[kGates];
    alignas(64) float clamped[kGates];
    multiplyAdd<kGates, kHidden>(input, recurrent, previous, gates);
    clampForTanh<kGates>(gates, clamped);
    for (int r = 0; r < kGates; ++r)
        gates[r] = fastTanh(clamped[r]);
    for (int j = 0; j < kHidden; ++j) {
        const float in = 0.5f + 0.5f * gates[j];
        const float forget = 0.5f + 0.5f * gates[kHidden + j];
        cell[j] = forget * cell[j] + in * gates[2 * kHidden + j];
    }
    clampForTanh<kHidden>(cell, clamped);
    for (int j = 0; j < kHidden; ++j)
        next[j] = (0.5f + 0.5f * gates[3 * kHidden + j]) * fastTanh(clamped[j]);
}
