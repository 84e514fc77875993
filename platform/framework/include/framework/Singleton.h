// One instance of T per process, created on first use (thread-safe) and destroyed at exit.
#pragma once

namespace Tools {

template <class T>
class CSingleton {
 public:
  static T* GetInstance() {
    static T instance;
    return &instance;
  }
};

}  // namespace Tools
