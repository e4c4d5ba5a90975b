#pragma once

#include <cstddef>

namespace meisaisho::testing {

// The bytes the program asks of operator new while a count runs. A program whose tests use it
// links allocation_count.cpp, which replaces the global operator new and delete.
class AllocationCount {
 public:
  AllocationCount();  // starts counting from 0
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // The bytes asked for since the count started, freed ones included.
  std::size_t Bytes() const;
};

}  // namespace meisaisho::testing
