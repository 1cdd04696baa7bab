// Allocation failure injection for the unit tests.
//
// The unit-test binary replaces the global operator new and delete (all their
// plain, array and nothrow forms, so that every block is taken from malloc and
// given back to free whichever form released it) with versions that count the
// blocks alive and, while a Hiany exists, fail on demand. Without a Hiany they
// behave as the standard ones, so the other tests are not affected. Nothing of
// this is linked into the tool.
#ifndef FDPRESERVE_ALLOC_FAILURE_H_
#define FDPRESERVE_ALLOC_FAILURE_H_

// While one exists, `k` more allocations succeed and every one after them
// throws std::bad_alloc (memory stays exhausted, as it would in a real run).
// Only one may exist at a time; allocations on every thread count.
class Hiany {
 public:
  explicit Hiany(long k);
  ~Hiany();
  Hiany(const Hiany&) = delete;
  Hiany& operator=(const Hiany&) = delete;
};

// The number of blocks handed out by operator new and not yet released: equal
// before and after an operation that failed means the failure leaked nothing.
long ElokBlokkok();

#endif  // FDPRESERVE_ALLOC_FAILURE_H_
