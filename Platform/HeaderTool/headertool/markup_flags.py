"""Turns markup specifiers into the C++ flag names of the reflection data, refusing unknown or clashing ones."""

from .errors import MarkupError

# UPROPERTY: specifier -> property flags. Values and lists (Category, ReplicatedUsing, meta) are handled in code.
PROPERTY_FLAGS = {
    'editanywhere': ['CPF_Edit'],
    'editinstanceonly': ['CPF_Edit', 'CPF_DisableEditOnTemplate'],
    'editdefaultsonly': ['CPF_Edit', 'CPF_DisableEditOnInstance'],
    'visibleanywhere': ['CPF_Edit', 'CPF_EditConst'],
    'visibleinstanceonly': ['CPF_Edit', 'CPF_EditConst', 'CPF_DisableEditOnTemplate'],
    'visibledefaultsonly': ['CPF_Edit', 'CPF_EditConst', 'CPF_DisableEditOnInstance'],
    'blueprintreadwrite': ['CPF_BlueprintVisible'],
    'blueprintreadonly': ['CPF_BlueprintVisible', 'CPF_BlueprintReadOnly'],
    'blueprintassignable': ['CPF_BlueprintAssignable'],
    'blueprintcallable': ['CPF_BlueprintCallable'],
    'blueprintauthorityonly': ['CPF_BlueprintAuthorityOnly'],
    'transient': ['CPF_Transient'],
    'duplicatetransient': ['CPF_DuplicateTransient'],
    'nonpieduplicatetransient': ['CPF_NonPIEDuplicateTransient'],
    'textexporttransient': ['CPF_TextExportTransient'],
    'savegame': ['CPF_SaveGame'],
    'config': ['CPF_Config'],
    'globalconfig': ['CPF_GlobalConfig', 'CPF_Config'],
    'skipserialization': ['CPF_SkipSerialization'],
    'replicated': ['CPF_Net'],
    'replicatedusing': ['CPF_Net', 'CPF_RepNotify'],
    'notreplicated': ['CPF_RepSkip'],
    'instanced': ['CPF_PersistentInstance', 'CPF_ExportObject', 'CPF_InstancedReference'],
    'export': ['CPF_ExportObject'],
    'editfixedsize': ['CPF_EditFixedSize'],
    'noclear': ['CPF_NoClear'],
    'interp': ['CPF_Edit', 'CPF_BlueprintVisible', 'CPF_Interp'],
    'nontransactional': ['CPF_NonTransactional'],
    'advanceddisplay': ['CPF_AdvancedDisplay'],
    'simpledisplay': ['CPF_SimpleDisplay'],
    'assetregistrysearchable': ['CPF_AssetRegistrySearchable'],
    'exposeonspawn': ['CPF_ExposeOnSpawn'],
    'category': [],
    'blueprintsetter': [],
    'blueprintgetter': [],
}

_EDIT_GROUP = ('editanywhere', 'editinstanceonly', 'editdefaultsonly', 'visibleanywhere', 'visibleinstanceonly', 'visibledefaultsonly')

FUNCTION_FLAGS = {
    'blueprintcallable': ['FUNC_BlueprintCallable'],
    'blueprintpure': ['FUNC_BlueprintCallable', 'FUNC_BlueprintPure'],
    'blueprintimplementableevent': ['FUNC_Event', 'FUNC_BlueprintEvent'],
    'blueprintnativeevent': ['FUNC_Event', 'FUNC_BlueprintEvent'],
    'callineditor': [],
    'exec': ['FUNC_Exec'],
    'server': ['FUNC_Net', 'FUNC_NetServer'],
    'client': ['FUNC_Net', 'FUNC_NetClient'],
    'netmulticast': ['FUNC_Net', 'FUNC_NetMulticast'],
    'reliable': ['FUNC_NetReliable'],
    'unreliable': [],
    'withvalidation': ['FUNC_NetValidate'],
    'blueprintauthorityonly': ['FUNC_BlueprintAuthorityOnly'],
    'blueprintcosmetic': ['FUNC_BlueprintCosmetic'],
    'sealedevent': [],
    'category': [],
    'blueprintinternaluseonly': [],
}

CLASS_FLAGS = {
    'abstract': ['CLASS_Abstract'],
    'transient': ['CLASS_Transient'],
    'nontransient': [],
    'minimalapi': ['CLASS_MinimalAPI'],
    'config': ['CLASS_Config'],
    'defaultconfig': ['CLASS_DefaultConfig'],
    'perobjectconfig': ['CLASS_PerObjectConfig'],
    'notplaceable': ['CLASS_NotPlaceable'],
    'placeable': [],
    'deprecated': ['CLASS_Deprecated'],
    'defaulttoinstanced': ['CLASS_DefaultToInstanced'],
    'editinlinenew': ['CLASS_EditInlineNew'],
    'noteditinlinenew': [],
    'const': ['CLASS_Const'],
    'collapsecategories': ['CLASS_CollapseCategories'],
    'dontcollapsecategories': [],
    'within': [],
    'blueprinttype': [],
    'notblueprinttype': [],
    'blueprintable': [],
    'notblueprintable': [],
    'hidecategories': [],
    'showcategories': [],
    'autoexpandcategories': [],
    'autocollapsecategories': [],
    'classgroup': [],
    'hidedropdown': [],
    'hidefunctions': [],
    'conversionroot': [],
    'advancedclassdisplay': [],
    'customconstructor': [],
}

INTERFACE_SPECIFIERS = ('minimalapi', 'blueprintable', 'notblueprintable', 'blueprinttype', 'notblueprinttype')
STRUCT_SPECIFIERS = ('blueprinttype', 'notblueprinttype', 'atomic', 'immutable', 'noexport', 'blueprintinternaluseonly')
ENUM_SPECIFIERS = ('blueprinttype', 'flags')


def _fail(path, line, message):
    raise MarkupError(path, line, message)


def property_flags(prop, owner_kind, path):
    """Flag names and metadata of a UPROPERTY; owner_kind is 'class' or 'struct'."""
    flags = []
    meta = dict(prop.specifiers.meta)
    rep_notify = None
    edit_given = []
    for key, value, line in prop.specifiers.items:
        lower = key.lower()
        if lower not in PROPERTY_FLAGS:
            _fail(path, line, f"unknown UPROPERTY specifier '{key}'")
        if lower in _EDIT_GROUP:
            edit_given.append(key)
        if lower == 'category':
            if not value:
                _fail(path, line, "Category needs a name: Category = \"Name\"")
            meta['Category'] = value
        elif lower in ('blueprintsetter', 'blueprintgetter'):
            meta[key] = value or ''
        elif lower == 'replicatedusing':
            if not value:
                _fail(path, line, "ReplicatedUsing needs a function: ReplicatedUsing = OnRep_Name")
            rep_notify = value
        elif value is not None and lower not in ('config',):
            _fail(path, line, f"UPROPERTY specifier '{key}' takes no value")
        if lower in ('replicated', 'replicatedusing') and owner_kind == 'struct':
            _fail(path, line, f"structure member {prop.name} cannot be replicated: structures replicate as a whole (NotReplicated skips a member)")
        if lower == 'notreplicated' and owner_kind != 'struct':
            _fail(path, line, "NotReplicated is only allowed on structure members")
        flags.extend(PROPERTY_FLAGS[lower])
    if len(edit_given) > 1:
        _fail(path, prop.line, f"{prop.name}: only one of EditAnywhere, EditInstanceOnly, EditDefaultsOnly, VisibleAnywhere, VisibleInstanceOnly and VisibleDefaultsOnly may be given")
    if prop.specifiers.has('BlueprintReadWrite') and prop.specifiers.has('BlueprintReadOnly'):
        _fail(path, prop.line, f"{prop.name}: BlueprintReadWrite and BlueprintReadOnly exclude each other")
    if prop.specifiers.has('Replicated') and prop.specifiers.has('ReplicatedUsing'):
        _fail(path, prop.line, f"{prop.name}: give Replicated or ReplicatedUsing, not both")
    flags.append({'public': 'CPF_NativeAccessSpecifierPublic', 'protected': 'CPF_NativeAccessSpecifierProtected', 'private': 'CPF_NativeAccessSpecifierPrivate'}[prop.access])
    if prop.access == 'protected':
        flags.append('CPF_Protected')
    return _unique(flags), meta, rep_notify


def function_flags(func, owner_kind, path):
    """Flag names and metadata of a UFUNCTION; owner_kind is 'class' or 'native_interface'."""
    flags = []
    meta = dict(func.specifiers.meta)
    for key, value, line in func.specifiers.items:
        lower = key.lower()
        if lower not in FUNCTION_FLAGS:
            _fail(path, line, f"unknown UFUNCTION specifier '{key}'")
        if lower == 'category':
            if not value:
                _fail(path, line, "Category needs a name: Category = \"Name\"")
            meta['Category'] = value
        elif value is not None:
            _fail(path, line, f"UFUNCTION specifier '{key}' takes no value")
        if lower == 'callineditor':
            meta['CallInEditor'] = 'true'
        if lower == 'blueprintinternaluseonly':
            meta['BlueprintInternalUseOnly'] = 'true'
        flags.extend(FUNCTION_FLAGS[lower])
    specs = func.specifiers
    native_event = specs.has('BlueprintNativeEvent')
    implementable = specs.has('BlueprintImplementableEvent')
    remotes = [k for k in ('Server', 'Client', 'NetMulticast') if specs.has(k)]
    if native_event and implementable:
        _fail(path, func.line, f"{func.name}: BlueprintNativeEvent and BlueprintImplementableEvent exclude each other")
    if (native_event or implementable) and func.is_static:
        _fail(path, func.line, f"event {func.name} cannot be static")
    if len(remotes) > 1:
        _fail(path, func.line, f"{func.name}: only one of Server, Client and NetMulticast may be given")
    if remotes:
        if owner_kind == 'native_interface':
            _fail(path, func.line, f"interface function {func.name} cannot be a remote function")
        if specs.has('Reliable') == specs.has('Unreliable'):
            _fail(path, func.line, f"remote function {func.name} needs exactly one of Reliable and Unreliable")
        if func.return_type is not None:
            _fail(path, func.line, f"remote function {func.name} cannot return a value")
        if func.is_static:
            _fail(path, func.line, f"remote function {func.name} cannot be static")
        if native_event or implementable:
            _fail(path, func.line, f"remote function {func.name} cannot also be a Blueprint event")
        for param in func.params:
            if param.type.ref and not param.type.is_const:
                _fail(path, param.line, f"remote function {func.name} cannot have output parameter {param.name}")
    elif specs.has('Reliable') or specs.has('Unreliable') or specs.has('WithValidation'):
        _fail(path, func.line, f"{func.name}: Reliable, Unreliable and WithValidation need Server, Client or NetMulticast")
    if specs.has('BlueprintPure') and func.return_type is None and not any(p.type.ref and not p.type.is_const for p in func.params):
        _fail(path, func.line, f"BlueprintPure function {func.name} must return a value or have output parameters")
    if not implementable:
        flags.append('FUNC_Native')
    if func.is_static:
        flags.append('FUNC_Static')
    if func.is_const:
        flags.append('FUNC_Const')
    flags.append({'public': 'FUNC_Public', 'protected': 'FUNC_Protected', 'private': 'FUNC_Private'}[func.access])
    if func.return_type is not None or any(p.type.ref and not p.type.is_const for p in func.params):
        flags.append('FUNC_HasOutParms')
    if any(p.default is not None for p in func.params):
        flags.append('FUNC_HasDefaults')
    return _unique(flags), meta


def class_flags(parsed, path):
    flags = ['CLASS_Native']
    meta = dict(parsed.specifiers.meta)
    within = None
    config = None
    allowed = INTERFACE_SPECIFIERS if parsed.kind == 'interface' else CLASS_FLAGS
    for key, value, line in parsed.specifiers.items:
        lower = key.lower()
        if lower not in allowed:
            _fail(path, line, f"unknown {'UINTERFACE' if parsed.kind == 'interface' else 'UCLASS'} specifier '{key}'")
        if parsed.kind != 'interface':
            flags.extend(CLASS_FLAGS[lower])
        elif lower == 'minimalapi':
            flags.append('CLASS_MinimalAPI')
        if lower == 'within':
            if not value:
                _fail(path, line, "Within needs a class name without its prefix: Within = Level")
            within = value
        elif lower == 'config':
            if not value:
                _fail(path, line, "Config needs a name: Config = Game")
            config = value
        elif lower in ('blueprinttype', 'notblueprinttype'):
            meta['BlueprintType'] = 'true' if lower == 'blueprinttype' else 'false'
        elif lower in ('blueprintable', 'notblueprintable'):
            meta['IsBlueprintBase'] = 'true' if lower == 'blueprintable' else 'false'
        elif isinstance(value, list):
            meta[key] = ' '.join(value)
        elif value is not None:
            meta[key] = value
    if parsed.kind == 'interface':
        flags += ['CLASS_Interface', 'CLASS_Abstract']
    return _unique(flags), meta, within, config


def struct_meta(parsed, path):
    meta = dict(parsed.specifiers.meta)
    for key, value, line in parsed.specifiers.items:
        lower = key.lower()
        if lower not in STRUCT_SPECIFIERS:
            _fail(path, line, f"unknown USTRUCT specifier '{key}'")
        if lower == 'blueprinttype':
            meta['BlueprintType'] = 'true'
    return meta


def enum_meta(parsed, path):
    meta = dict(parsed.specifiers.meta)
    for key, value, line in parsed.specifiers.items:
        lower = key.lower()
        if lower not in ENUM_SPECIFIERS:
            _fail(path, line, f"unknown UENUM specifier '{key}'")
        if lower == 'blueprinttype':
            meta['BlueprintType'] = 'true'
        if lower == 'flags':
            meta['Bitflags'] = ''
    return meta


def _unique(items):
    seen = []
    for item in items:
        if item not in seen:
            seen.append(item)
    return seen
