#pragma once

// Every property type and the helpers to read and change container values.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/NumericProperty.h"
#include "UObject/BoolProperty.h"
#include "UObject/EnumProperty.h"
#include "UObject/StrProperty.h"
#include "UObject/NameProperty.h"
#include "UObject/TextProperty.h"
#include "UObject/StructProperty.h"
#include "UObject/ArrayProperty.h"
#include "UObject/MapProperty.h"
#include "UObject/SetProperty.h"
#include "UObject/ObjectProperty.h"
#include "UObject/ClassProperty.h"
#include "UObject/WeakObjectProperty.h"
#include "UObject/SoftObjectProperty.h"
#include "UObject/InterfaceProperty.h"
#include "UObject/MulticastDelegateProperty.h"
#include "UObject/FieldIterator.h"
