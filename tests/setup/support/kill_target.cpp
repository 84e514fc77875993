// An idle process with an odd file name, for tests that end processes by name.
#include <chrono>
#include <thread>

int main() {
  std::this_thread::sleep_for(std::chrono::minutes(5));
  return 0;
}
