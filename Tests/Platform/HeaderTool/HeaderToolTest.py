"""The header tool: markup mistakes are reported with file and line, good markup gives the expected code."""

import io
import os
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stderr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'Platform', 'HeaderTool'))

import HeaderTool  # noqa: E402
from headertool.errors import MarkupError  # noqa: E402
from headertool.generator import generate  # noqa: E402
from headertool.parser import parse_source  # noqa: E402

HEADER = 'Sample.h'


def wrap(body, include=True):
    """A header around body: the usual includes, the generated include last."""
    lines = ['#pragma once', '#include "CoreMinimal.h"']
    if include:
        lines.append('#include "Sample.generated.h"')
    return '\n'.join(lines) + '\n' + textwrap.dedent(body)


def generate_source(source, module='Sample'):
    return generate(parse_source(source, HEADER), module)


class HeaderToolTest(unittest.TestCase):
    def assertMarkupError(self, source, line, fragment):
        with self.assertRaises(MarkupError) as caught:
            generate_source(source)
        self.assertEqual(caught.exception.path, HEADER)
        self.assertIn(fragment, caught.exception.message)
        self.assertEqual(caught.exception.line, line, caught.exception.message)

    def test_markup_mistakes_name_their_line(self):
        # Each case: header text (line 4 is the first line of the body), the line and a part of the message.
        cases = [
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditEverywhere)\n\tint32 X;\n};\n", 8, "unknown UPROPERTY specifier 'EditEverywhere'"),
            ("struct FPlain\n{\n\tUPROPERTY()\n\tint32 X;\n};\n", 6, "UPROPERTY outside a UCLASS"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tUPROPERTY()\n\tint32 X;\n};\n", 4, "needs GENERATED_BODY()"),
            ("UENUM()\nenum class EKind\n{\n\tA,\n};\n", 4, "needs a fixed underlying type"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(Server)\n\tvoid ServerGo();\n};\n", 9, "exactly one of Reliable and Unreliable"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(Client, Reliable)\n\tint32 ClientAsk();\n};\n", 9, "cannot return a value"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintPure)\n\tvoid Nothing() const;\n};\n", 9, "must return a value"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint X;\n};\n", 9, "'int' cannot be reflected; use int32"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTArray<TArray<int32>> Grid;\n};\n", 9, "containers inside containers"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tUMaterial Material;\n};\n", 9, "must be held by pointer"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Go();\n\tUFUNCTION()\n\tvoid Go(int32 Times);\n};\n", 11, "overloads cannot be reflected"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(ReplicatedUsing = OnRep_X)\n\tint32 X;\n};\n", 9, "OnRep_X of X must be a UFUNCTION"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(ReplicatedUsing = OnRep_X)\n\tint32 X;\n\tUFUNCTION()\n\tvoid OnRep_X(int32 Old);\n};\n", 9, "OnRep_X of X must take no parameters"),
            ("USTRUCT()\nstruct FS\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Replicated)\n\tint32 X;\n};\n", 8, "cannot be replicated"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditAnywhere, VisibleAnywhere)\n\tint32 X;\n};\n", 9, "only one of EditAnywhere"),
            ("UINTERFACE()\nclass UTarget : public UInterface\n{\n\tGENERATED_BODY()\n};\n", 4, "must be followed by class ITarget"),
            ("USTRUCT()\nstruct FS\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tuint8 bFlags : 2;\n};\n", 9, "must be one bit wide"),
            ("UCLASS()\nclass UA\n{\n\tGENERATED_BODY()\n};\n", 4, "must derive from UObject"),
            ("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X\n\tUPROPERTY()\n\tint32 Y;\n};\n", 10, "expected ';' before UPROPERTY"),
        ]
        for body, line, fragment in cases:
            with self.subTest(fragment=fragment):
                self.assertMarkupError(wrap(body), line, fragment)

    def test_the_generated_include_must_come_last(self):
        body = "UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"
        self.assertMarkupError(wrap(body, include=False), 3, 'does not include "Sample.generated.h"')
        late = wrap(body).replace('#include "Sample.generated.h"', '#include "Sample.generated.h"\n#include "Other.h"')
        self.assertMarkupError(late, 4, "must be the last include")

    def test_errors_fail_the_run_and_print_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, 'Broken.h')
            with open(path, 'w') as f:
                f.write('#pragma once\n#include "Broken.generated.h"\nUCLASS(Bogus)\nclass UB : public UObject\n{\n\tGENERATED_BODY()\n};\n')
            stderr = io.StringIO()
            with redirect_stderr(stderr):
                status = HeaderTool.main(['--module', 'Sample', '--output', os.path.join(folder, 'out'), path])
            self.assertEqual(status, 1)
            self.assertEqual(stderr.getvalue().strip(), f"{path}:3: error: unknown UCLASS specifier 'Bogus'")
            self.assertFalse(os.path.exists(os.path.join(folder, 'out')))

    def test_generated_bodies_are_keyed_by_file_and_line(self):
        source = wrap("""\
            DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnThing, AThing*, Thing);
            UENUM()
            enum class EKind : uint8
            {
            	A,
            	B UMETA(DisplayName = "Bee"),
            };

            UCLASS(Abstract)
            class SAMPLE_API AThing : public AActor
            {
            	GENERATED_BODY()
            public:
            	AThing(const FObjectInitializer& ObjectInitializer);
            	UPROPERTY(EditAnywhere, Category = "Thing")
            	TArray<UMaterialInterface*> Materials;
            	UFUNCTION(BlueprintNativeEvent)
            	float Height(const FVector& Where) const;
            };
            """)
        generated_h, gen_cpp = generate_source(source)
        self.assertIn('#define CURRENT_FILE_ID FID_Sample_Sample_h', generated_h)
        self.assertIn('#define FID_Sample_Sample_h_15_GENERATED_BODY', generated_h)
        self.assertIn('enum class EKind : uint8;', generated_h)
        # Classes named in delegate signatures are declared before the header's own declarations.
        self.assertIn('class AThing;', generated_h)
        self.assertIn('template <> UEnum* StaticEnum<EKind>();', generated_h)
        self.assertIn('UClass* Z_ClassShell_UMaterialInterface();', gen_cpp)
        self.assertIn('offsetof(AThing, Materials)', gen_cpp)
        self.assertIn('CLASS_Native | CLASS_Abstract', gen_cpp)
        self.assertIn('::new (Kestrane::Reflection::GetConstructionMemory(Initializer)) AThing(Initializer);', gen_cpp)
        self.assertIn('float AThing::Height(const FVector& Where) const', gen_cpp)
        self.assertIn('Object->Height_Implementation(Parms.Where)', gen_cpp)
        self.assertIn('{ 1, TEXT("DisplayName"), TEXT("Bee") }', gen_cpp)

    def test_runs_write_only_what_changed(self):
        with tempfile.TemporaryDirectory() as folder:
            marked = os.path.join(folder, 'Marked.h')
            plain = os.path.join(folder, 'Plain.h')
            with open(marked, 'w') as f:
                f.write('#pragma once\n#include "Marked.generated.h"\nUENUM()\nenum class EMarked : uint8 { A };\n')
            with open(plain, 'w') as f:
                f.write('#pragma once\nstruct FPlain {};\n')
            out = os.path.join(folder, 'out')
            self.assertEqual(HeaderTool.main(['--module', 'Sample', '--output', out, marked, plain]), 0)
            generated = os.path.join(out, 'Marked.gen.cpp')
            with open(os.path.join(out, 'Plain.gen.cpp')) as f:
                self.assertNotIn('#include', f.read())
            os.utime(generated, (1, 1))
            self.assertEqual(HeaderTool.main(['--module', 'Sample', '--output', out, marked, plain]), 0)
            self.assertEqual(os.stat(generated).st_mtime, 1)

            same_stem = os.path.join(folder, 'sub')
            os.makedirs(same_stem)
            with open(os.path.join(same_stem, 'Plain.h'), 'w') as f:
                f.write('#pragma once\n')
            with redirect_stderr(io.StringIO()) as stderr:
                self.assertEqual(HeaderTool.main(['--module', 'Sample', '--output', out, plain, os.path.join(same_stem, 'Plain.h')]), 1)
            self.assertIn('generated names would clash', stderr.getvalue())


if __name__ == '__main__':
    unittest.main()
