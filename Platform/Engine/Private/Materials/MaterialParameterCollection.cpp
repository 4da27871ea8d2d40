/*
 * Finds scalar and vector parameters by linear search; the first match wins and no match gives
 * null. The result points into the array, so do not keep it across changes.
 */
#include "Materials/MaterialParameterCollection.h"

const FCollectionScalarParameter* UMaterialParameterCollection::GetScalarParameterByName(FName ParameterName) const
{
	return ScalarParameters.FindByPredicate([ParameterName](const FCollectionScalarParameter& Parameter) { return Parameter.ParameterName == ParameterName; });
}

const FCollectionVectorParameter* UMaterialParameterCollection::GetVectorParameterByName(FName ParameterName) const
{
	return VectorParameters.FindByPredicate([ParameterName](const FCollectionVectorParameter& Parameter) { return Parameter.ParameterName == ParameterName; });
}
