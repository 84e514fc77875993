// Per-thread COM initialisation: a counted apartment per thread, as CoInitializeEx keeps it.
#include "com/apartment.h"

#include <atomic>

#include "win32/com.h"

namespace winlayer {
namespace {

// Threads currently initialised as multithreaded: while there is one, every thread of
// the process may use COM (the implicit multithreaded apartment).
std::atomic<int> g_multithreadedThreads{0};

struct Apartment {
  unsigned count = 0;
  bool multithreaded = false;
  ~Apartment() {
    if (count > 0 && multithreaded) --g_multithreadedThreads;
  }
};

thread_local Apartment t_apartment;

}  // namespace

bool ComUsableOnThread() { return t_apartment.count > 0 || g_multithreadedThreads.load() > 0; }

}  // namespace winlayer

using winlayer::t_apartment;

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  bool multithreaded = (dwCoInit & COINIT_APARTMENTTHREADED) == 0;
  if (t_apartment.count > 0) {
    if (t_apartment.multithreaded != multithreaded) return RPC_E_CHANGED_MODE;
    ++t_apartment.count;
    return S_FALSE;
  }
  t_apartment.count = 1;
  t_apartment.multithreaded = multithreaded;
  if (multithreaded) ++winlayer::g_multithreadedThreads;
  return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void WINAPI CoUninitialize() {
  if (t_apartment.count == 0) return;
  if (--t_apartment.count == 0 && t_apartment.multithreaded) --winlayer::g_multithreadedThreads;
}
