#pragma once

// A stand-in for a garbage-collected object, for weak delegate bindings in Core's own tests: it
// provides the MakeDelegateWeakRef overload that the delegate templates find by argument-dependent
// lookup, with a weak reference that, like an object index plus serial number, goes invalid when
// the object is destroyed (and stays invalid if another object reuses the address).

#include "CoreTypes.h"

#include <set>

namespace KestraneTest
{
	class FTestWeakObject
	{
	public:
		FTestWeakObject()
			: Serial(++LastSerial())
		{
			LiveSerials().insert(Serial);
		}

		~FTestWeakObject()
		{
			LiveSerials().erase(Serial);
		}

		FTestWeakObject(const FTestWeakObject&) = delete;
		FTestWeakObject& operator=(const FTestWeakObject&) = delete;

		int32 Add(int32 Amount)
		{
			Total += Amount;
			return Total;
		}

		void Count()
		{
			++Calls;
		}

		bool TickCount(float)
		{
			++Calls;
			return true;
		}

		int32 GetTotal() const
		{
			return Total;
		}

		static bool IsLive(uint64 InSerial)
		{
			return LiveSerials().count(InSerial) != 0;
		}

		const uint64 Serial;
		int32 Total = 0;
		int32 Calls = 0;

	private:
		static uint64& LastSerial()
		{
			static uint64 Value = 0;
			return Value;
		}

		static std::set<uint64>& LiveSerials()
		{
			static std::set<uint64> Serials;
			return Serials;
		}
	};

	struct FTestWeakObjectRef
	{
		FTestWeakObject* Object = nullptr;
		uint64 Serial = 0;

		bool IsValid() const
		{
			return Object && FTestWeakObject::IsLive(Serial);
		}

		FTestWeakObject* Get() const
		{
			return IsValid() ? Object : nullptr;
		}
	};

	inline FTestWeakObjectRef MakeDelegateWeakRef(const FTestWeakObject* Object)
	{
		return Object ? FTestWeakObjectRef{const_cast<FTestWeakObject*>(Object), Object->Serial} : FTestWeakObjectRef{};
	}
}
