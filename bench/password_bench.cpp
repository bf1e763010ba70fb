// What the password hash costs a burst of sign-ins. Every password sign-in is one Argon2id
// verify at the configured cost on the hashing pool, so a hall of N students signing in at once
// cannot be served faster than N divided by the pool's verifies per second: the bound the load
// scenario's 500 sign-ins are measured against. The baseline is one verify at a time on one
// thread, so the pool's figure also says how well its workers share the machine.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "RatioReporter.h"
#include "server/security/HashingPool.h"
#include "server/security/PasswordHasher.h"

namespace {

using orvane::server::HashingPool;
using orvane::server::PasswordHasher;

constexpr const char* kBaselineName = "BM_VerifyOneAtATime";
constexpr const char* kPassword = "correct horse battery";

const std::string& StoredHash() {
  static const std::string kHash = PasswordHasher::Hash(kPassword).value_or(std::string());
  return kHash;
}

void BM_VerifyOneAtATime(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PasswordHasher::Verify(StoredHash(), kPassword));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_VerifyOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The server's own pool, one worker per core at its lower priority, kept full: each iteration
/// is as many verifies as it has workers, waited for together.
void BM_VerifyOnThePool(benchmark::State& state) {
  HashingPool pool;
  const std::size_t batch = pool.Threads();
  std::mutex mutex;
  std::condition_variable finished;
  for (auto _ : state) {
    std::size_t left = batch;
    for (std::size_t job = 0; job < batch; ++job) {
      pool.Post([&] {
        benchmark::DoNotOptimize(PasswordHasher::Verify(StoredHash(), kPassword));
        const std::lock_guard lock(mutex);
        if (--left == 0) finished.notify_one();
      });
    }
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return left == 0; });
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
  state.counters["workers"] = static_cast<double>(batch);
}
BENCHMARK(BM_VerifyOnThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("items_per_second", kBaselineName,
                                        "one verify at a time", "verifies/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
