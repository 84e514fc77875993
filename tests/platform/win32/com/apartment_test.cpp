// Apartments per thread: results of CoInitializeEx, counting, and what CoCreateInstance
// says before and after.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "win32/api.h"

namespace {

constexpr CLSID kUnknownClass = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Runs `body` on a new thread, which starts without COM.
template <class Body>
void OnFreshThread(Body body) {
  std::thread(body).join();
}

HRESULT TryCreate() {
  IUnknown* object = reinterpret_cast<IUnknown*>(1);
  HRESULT hr = CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&object));
  EXPECT_EQ(object, nullptr);
  return hr;
}

TEST(Apartment, ResultsFollowTheThreadsModel) {
  OnFreshThread([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    // Still initialised: the changed-mode call did not count, the second did.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many: ignored
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
  });
}

TEST(Apartment, ReservedArgumentMustBeNull) {
  OnFreshThread([] {
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
    EXPECT_EQ(TryCreate(), CO_E_NOTINITIALIZED);
  });
}

TEST(Apartment, ThreadsAreIndependent) {
  OnFreshThread([] {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    OnFreshThread([] { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); CoUninitialize(); });
    CoUninitialize();
  });
}

TEST(CoCreateInstance, NeedsComOnTheThread) {
  OnFreshThread([] {
    EXPECT_EQ(TryCreate(), CO_E_NOTINITIALIZED);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(TryCreate(), REGDB_E_CLASSNOTREG);
    CoUninitialize();
    EXPECT_EQ(TryCreate(), CO_E_NOTINITIALIZED);
  });
}

TEST(CoCreateInstance, ImplicitMultithreadedApartment) {
  // While one thread keeps the multithreaded apartment, a thread without COM belongs to it.
  std::promise<void> started, done;
  std::thread owner([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    started.set_value();
    done.get_future().wait();
    CoUninitialize();
  });
  started.get_future().wait();
  OnFreshThread([] { EXPECT_EQ(TryCreate(), REGDB_E_CLASSNOTREG); });
  done.set_value();
  owner.join();
  OnFreshThread([] { EXPECT_EQ(TryCreate(), CO_E_NOTINITIALIZED); });
}

TEST(CoCreateInstance, RejectsNullOut) {
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
}

}  // namespace
