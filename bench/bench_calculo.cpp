// Number texts against the C and C++ libraries, on the same inputs in the
// same run. Run by hand; compare the times of rows with the same argument.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "Calculo.h"
#include "Textos.h"

namespace {

const std::string kTextos[] = {"10", "2.5", "1234.5678", "1e300", "0.000123456", "3.141592653589793"};
const double kValores[] = {576.0, 34.56, 2.6399999999999997, 1234.5678, 0.000123456, 1e300};

void NombrarTexto(benchmark::State& estado) { estado.SetLabel(kTextos[estado.range(0)]); }
void NombrarValor(benchmark::State& estado) {
    char etiqueta[32];
    std::snprintf(etiqueta, sizeof etiqueta, "%.17g", kValores[estado.range(0)]);
    estado.SetLabel(etiqueta);
}

void BM_LeerNumero(benchmark::State& estado) {
    const std::string& t = kTextos[estado.range(0)];
    for (auto _ : estado) benchmark::DoNotOptimize(LeerNumero(t));
    NombrarTexto(estado);
}

void BM_strtod(benchmark::State& estado) {
    const std::string& t = kTextos[estado.range(0)];
    for (auto _ : estado) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    NombrarTexto(estado);
}

void BM_from_chars(benchmark::State& estado) {
    const std::string& t = kTextos[estado.range(0)];
    for (auto _ : estado) {
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(v);
    }
    NombrarTexto(estado);
}

void BM_TextoNumero(benchmark::State& estado) {
    const double v = kValores[estado.range(0)];
    for (auto _ : estado) benchmark::DoNotOptimize(TextoNumero(v));
    NombrarValor(estado);
}

void BM_FormatearResultado(benchmark::State& estado) {
    const double v = kValores[estado.range(0)];
    for (auto _ : estado) benchmark::DoNotOptimize(FormatearResultado(v));
    NombrarValor(estado);
}

void BM_snprintf_17e(benchmark::State& estado) {
    const double v = kValores[estado.range(0)];
    char buf[40];
    for (auto _ : estado) {
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.17e", v));
        benchmark::ClobberMemory();
    }
    NombrarValor(estado);
}

void BM_to_chars_17(benchmark::State& estado) {
    const double v = kValores[estado.range(0)];
    char buf[40];
    for (auto _ : estado) {
        benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17));
        benchmark::ClobberMemory();
    }
    NombrarValor(estado);
}

void BM_CalcularQ(benchmark::State& estado) {
    double d1 = 1, d2 = 1.5, d3 = 3600;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(d1);
        benchmark::DoNotOptimize(CalcularQ(ModoRIt, UnidadesBasicas, d1, d2, d3));
    }
}

constexpr int kNumTextos = static_cast<int>(std::size(kTextos));
constexpr int kNumValores = static_cast<int>(std::size(kValores));

}  // namespace

BENCHMARK(BM_LeerNumero)->DenseRange(0, kNumTextos - 1);
BENCHMARK(BM_strtod)->DenseRange(0, kNumTextos - 1);
BENCHMARK(BM_from_chars)->DenseRange(0, kNumTextos - 1);
BENCHMARK(BM_TextoNumero)->DenseRange(0, kNumValores - 1);
BENCHMARK(BM_FormatearResultado)->DenseRange(0, kNumValores - 1);
BENCHMARK(BM_snprintf_17e)->DenseRange(0, kNumValores - 1);
BENCHMARK(BM_to_chars_17)->DenseRange(0, kNumValores - 1);
BENCHMARK(BM_CalcularQ);

BENCHMARK_MAIN();
