#pragma once

// Reference-counted ownership of plain (non-UObject) objects: TSharedRef (never null),
// TSharedPtr (may be null), TWeakPtr (does not keep the object alive) and TSharedFromThis.
// Both modes count atomically, so ESPMode only names the engine's choice; sharing one
// pointer between threads is still not offered for anything else in the platform.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <memory>
#include <type_traits>

enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	Fast = NotThreadSafe,
	ThreadSafe = 1,
};

template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TWeakPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedFromThis;

namespace Kestrane::Private
{
	/** What MakeShareable returns: ownership of a raw pointer on its way into a shared pointer. */
	template <typename ObjectType>
	struct TRawPtrProxy
	{
		ObjectType* Object;
	};

	/** Reaches the std::shared_ptr inside the shared pointer types. */
	struct FSharedPointerAccess
	{
		template <typename PointerType>
		static const auto& Get(const PointerType& Pointer)
		{
			return Pointer.Pointer;
		}

		template <typename ObjectType, ESPMode Mode>
		static TSharedRef<ObjectType, Mode> MakeRef(std::shared_ptr<ObjectType> Pointer)
		{
			return TSharedRef<ObjectType, Mode>(MoveTemp(Pointer));
		}

		template <typename ObjectType, ESPMode Mode>
		static TSharedPtr<ObjectType, Mode> MakePtr(std::shared_ptr<ObjectType> Pointer)
		{
			return TSharedPtr<ObjectType, Mode>(MoveTemp(Pointer));
		}
	};
}

template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	/** Takes ownership of a new object (checked not null). */
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedRef(OtherType* InObject)
		: Pointer(InObject)
	{
		check(InObject != nullptr);
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const Kestrane::Private::TRawPtrProxy<OtherType>& Proxy)
		: Pointer(Proxy.Object)
	{
		check(Proxy.Object != nullptr);
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Other))
	{
	}

	ObjectType* operator->() const { return Pointer.get(); }
	ObjectType& operator*() const { return *Pointer; }
	ObjectType& Get() const { return *Pointer; }
	/** Always true: a shared reference is never null. */
	bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Pointer.use_count()); }
	bool IsUnique() const { return Pointer.use_count() == 1; }

	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

	template <typename OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Pointer == Kestrane::Private::FSharedPointerAccess::Get(Other); }

private:
	friend struct Kestrane::Private::FSharedPointerAccess;

	explicit TSharedRef(std::shared_ptr<ObjectType> InPointer)
		: Pointer(MoveTemp(InPointer))
	{
		check(Pointer != nullptr);
	}

	std::shared_ptr<ObjectType> Pointer;
};

template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	/** Takes ownership of a new object (null gives an empty pointer). */
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedPtr(OtherType* InObject)
		: Pointer(InObject)
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const Kestrane::Private::TRawPtrProxy<OtherType>& Proxy)
		: Pointer(Proxy.Object)
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Other))
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Other))
	{
	}

	ObjectType* Get() const { return Pointer.get(); }
	bool IsValid() const { return Pointer != nullptr; }
	explicit operator bool() const { return IsValid(); }

	ObjectType* operator->() const
	{
		check(IsValid());
		return Pointer.get();
	}

	ObjectType& operator*() const
	{
		check(IsValid());
		return *Pointer;
	}

	/** Checked: the pointer must be valid. */
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return Kestrane::Private::FSharedPointerAccess::MakeRef<ObjectType, Mode>(Pointer);
	}

	void Reset() { Pointer.reset(); }
	/** 0 when empty. */
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Pointer.use_count()); }
	bool IsUnique() const { return Pointer.use_count() == 1; }

	template <typename OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Other) const { return Pointer == Kestrane::Private::FSharedPointerAccess::Get(Other); }
	bool operator==(std::nullptr_t) const { return !IsValid(); }

private:
	friend struct Kestrane::Private::FSharedPointerAccess;

	explicit TSharedPtr(std::shared_ptr<ObjectType> InPointer)
		: Pointer(MoveTemp(InPointer))
	{
	}

	std::shared_ptr<ObjectType> Pointer;
};

template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Shared))
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Shared))
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other)
		: Pointer(Kestrane::Private::FSharedPointerAccess::Get(Other))
	{
	}

	/** A shared pointer to the object, empty once the object is gone. */
	TSharedPtr<ObjectType, Mode> Pin() const { return Kestrane::Private::FSharedPointerAccess::MakePtr<ObjectType, Mode>(Pointer.lock()); }
	/** True while the object lives. */
	bool IsValid() const { return !Pointer.expired(); }
	void Reset() { Pointer.reset(); }
	/** True when this points at Other's live object; false once it is gone. */
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

private:
	friend struct Kestrane::Private::FSharedPointerAccess;

	std::weak_ptr<ObjectType> Pointer;
};

/** Base for classes that hand out shared references to themselves; the object must already be owned by a shared pointer. */
template <typename ObjectType, ESPMode Mode>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	/** Checked: the object must be owned by a shared pointer. */
	TSharedRef<ObjectType, Mode> AsShared()
	{
		return Kestrane::Private::FSharedPointerAccess::MakeRef<ObjectType, Mode>(this->shared_from_this());
	}

	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		return Kestrane::Private::FSharedPointerAccess::MakeRef<const ObjectType, Mode>(this->shared_from_this());
	}

	/** False while no shared pointer owns the object (in its constructor, for example). */
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	TSharedFromThis() = default;
	TSharedFromThis(const TSharedFromThis&) {}
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;
};

/** A new object owned by a shared reference, in one allocation. */
template <typename ObjectType, ESPMode Mode = ESPMode::Fast, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return Kestrane::Private::FSharedPointerAccess::MakeRef<ObjectType, Mode>(std::make_shared<ObjectType>(Forward<ArgTypes>(Args)...));
}

/** Hands a new raw object to a TSharedPtr or TSharedRef, which then owns it. */
template <typename ObjectType>
Kestrane::Private::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return Kestrane::Private::TRawPtrProxy<ObjectType>{InObject};
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> StaticCastSharedRef(const TSharedRef<FromType, Mode>& Ref)
{
	return Kestrane::Private::FSharedPointerAccess::MakeRef<ToType, Mode>(std::static_pointer_cast<ToType>(Kestrane::Private::FSharedPointerAccess::Get(Ref)));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> StaticCastSharedPtr(const TSharedPtr<FromType, Mode>& Ptr)
{
	return Kestrane::Private::FSharedPointerAccess::MakePtr<ToType, Mode>(std::static_pointer_cast<ToType>(Kestrane::Private::FSharedPointerAccess::Get(Ptr)));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> ConstCastSharedRef(const TSharedRef<FromType, Mode>& Ref)
{
	return Kestrane::Private::FSharedPointerAccess::MakeRef<ToType, Mode>(std::const_pointer_cast<ToType>(Kestrane::Private::FSharedPointerAccess::Get(Ref)));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> ConstCastSharedPtr(const TSharedPtr<FromType, Mode>& Ptr)
{
	return Kestrane::Private::FSharedPointerAccess::MakePtr<ToType, Mode>(std::const_pointer_cast<ToType>(Kestrane::Private::FSharedPointerAccess::Get(Ptr)));
}

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
	return PointerHash(Ptr.Get());
}

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
	return PointerHash(&Ref.Get());
}
