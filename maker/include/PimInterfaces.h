/* The colour engine libPim: its one suite, "PimInterface2", of 114
 * procedures, each registered under "Pim_" + name + "Proc2". */
#ifndef PIM_INTERFACES_H
#define PIM_INTERFACES_H

#include "BrixInterfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The type is incomplete here, so code that includes this header can hold and pass a PimProfile*
   but can't read its fields, copy the object or take its size. Procedures that hand out a profile,
   such as ProfileFromCode and MakeBufferProfile, take a PimProfile** for it and use the return
   value for the PimErr; check that result before using the handle. ReferenceProfile and
   UnReferenceProfile take the handle itself, and a holder must balance each reference it adds with
   one release. */
typedef struct PimProfile PimProfile;      /* counted profile handle */
/* A separate type from PimProfile, so a C++ compiler rejects one handle where the other is
   expected. MakeString and ProfileDescription have a PimString** to hand one out through, and
   ProfileFromDescription and StringASCII take one. UnReferenceString takes the handle, but
   ReferenceString is still declared with (void), so code that wants to share a string between two
   holders needs that prototype filled in first. */
typedef struct PimString PimString;        /* counted string handle */
/* The transform procedures in the list below, from MakeColorTransform to QueryTransform, are
   declared with (void), so this type does not yet appear in a signature. It gives them a name to
   use once a caller needs one of them and its real parameters are written down. */
typedef struct PimTransform PimTransform;  /* counted colour transform */

/* Every procedure answers 0 on success, or a four-character code. */
typedef int32_t PimErr;
/* The codes put four ASCII characters into one 32-bit number, with the first character in the
   highest byte: 'u', 'n', 'i', 'm' are 0x75, 0x6e, 0x69, 0x6d and give 0x756e696d. On a
   little-endian machine the bytes therefore lie in memory in reverse order, so compare the numbers
   and not the bytes. Each first byte is below 0x80, which keeps the values positive and within the
   int32_t of PimErr. */
enum {
    /* Success is the only zero among the results, so "if (err)" is enough to detect a failure.
       Testing for a negative number would miss the codes below, which are positive. */
    kPimNoErr = 0,
    /* The three letters are padded with a blank, 0x20, to fill four bytes. The blank is part of
       the value, so a code built from the letters alone would not compare equal. */
    kPimErrGeneral = 0x67656e20,        /* 'gen ' */
    /* It differs from kPimErrGeneral, so a caller can tell a procedure that has no implementation
       from one that tried and failed. The table still holds a typed field for such a procedure,
       and the answer is how the caller learns that no work was done. */
    kPimErrUnimplemented = 0x756e696d,  /* 'unim': a procedure the engine never calls */
    /* This one is not an error, although it shares the enum; it is a value for the code parameter
       of ProfileFromCode. That parameter is a uint32_t, and since the constant is a positive int
       the conversion leaves it unchanged. */
    kPimCodeSRGB = 0x73524742           /* 'sRGB', for ProfileFromCode */
};

/* Names the suite as a whole, whereas each procedure in it has its own type string, such as
   "Pim_ProfileSizeProc2". The 2 is part of both names, so neither can be shortened. As a macro it
   stays a string literal, which C accepts in a static initializer and joins with a neighbouring
   literal. */
#define PIM_SUITE "PimInterface2"

/* The procedures the engine calls, and ProfileSize, ProfileData and
 * ProfileID (which the graphics manager needs to read a profile), have
 * fixed prototypes. The others have no caller; until one needs them their
 * pointer type takes nothing and they answer kPimErrUnimplemented. */
#define PIM_INTERFACE2_PROCS(X)                                                                              \
    X(DefaultCallbacks, Pim_DefaultCallbacksProc2, PimErr, (void))                                            \
    X(Initialize, Pim_InitializeProc2, PimErr, (void))                                                        \
    X(Terminate, Pim_TerminateProc2, PimErr, (void))                                                          \
    X(GetOption, Pim_GetOptionProc2, PimErr, (void))                                                          \
    X(SetOption, Pim_SetOptionProc2, PimErr, (void))                                                          \
    X(PurgeCaches, Pim_PurgeCachesProc2, PimErr, (void))                                                      \
    X(BuildDatabase, Pim_BuildDatabaseProc2, PimErr, (uint32_t options, void* reserved))                      \
    X(MakeProfileList, Pim_MakeProfileListProc2, PimErr, (void))                                              \
    X(ReferenceProfileList, Pim_ReferenceProfileListProc2, PimErr, (void))                                    \
    X(UnReferenceProfileList, Pim_UnReferenceProfileListProc2, PimErr, (void))                                \
    X(ProfileListCount, Pim_ProfileListCountProc2, PimErr, (void))                                            \
    X(ProfileListItemDescription, Pim_ProfileListItemDescriptionProc2, PimErr, (void))                        \
    X(ProfileListItemCode, Pim_ProfileListItemCodeProc2, PimErr, (void))                                      \
    X(ProfileFromDescription, Pim_ProfileFromDescriptionProc2, PimErr, (PimProfile** profile,                 \
      PimString* description))                                                                               \
    X(ProfileFromCode, Pim_ProfileFromCodeProc2, PimErr, (PimProfile** profile, uint32_t code))               \
    X(OutputToInputCode, Pim_OutputToInputCodeProc2, PimErr, (void))                                          \
    X(EngineCount, Pim_EngineCountProc2, PimErr, (void))                                                      \
    X(EngineInfo, Pim_EngineInfoProc2, PimErr, (void))                                                        \
    X(SetEngine, Pim_SetEngineProc2, PimErr, (void))                                                          \
    X(ProfilesMatch, Pim_ProfilesMatchProc2, PimErr, (void))                                                  \
    X(QueryProfile, Pim_QueryProfileProc2, PimErr, (void))                                                    \
    X(MonitorProfile, Pim_MonitorProfileProc2, PimErr, (void))                                                \
    X(MainMonitorProfile, Pim_MainMonitorProfileProc2, PimErr, (PimProfile** profile))                        \
    X(MakeBufferProfile, Pim_MakeBufferProfileProc2, PimErr, (PimProfile** profile, const void* bytes,        \
      uint32_t length))                                                                                      \
    X(MakeRAMProfile, Pim_MakeRAMProfileProc2, PimErr, (void))                                                \
    X(MakeROMProfile, Pim_MakeROMProfileProc2, PimErr, (void))                                                \
    X(ReferenceProfile, Pim_ReferenceProfileProc2, PimErr, (PimProfile* profile))                             \
    X(UnReferenceProfile, Pim_UnReferenceProfileProc2, PimErr, (PimProfile* profile))                         \
    X(ProfileSize, Pim_ProfileSizeProc2, PimErr, (PimProfile* profile, uint32_t* size))                       \
    X(ProfileData, Pim_ProfileDataProc2, PimErr, (PimProfile* profile, void* buffer, uint32_t size))          \
    X(ProfileInputCapable, Pim_ProfileInputCapableProc2, PimErr, (void))                                      \
    X(ProfileOutputCapable, Pim_ProfileOutputCapableProc2, PimErr, (void))                                    \
    X(ProfileColorSpace, Pim_ProfileColorSpaceProc2, PimErr, (void))                                          \
    X(ProfileIntent, Pim_ProfileIntentProc2, PimErr, (void))                                                  \
    X(SetProfileIntent, Pim_SetProfileIntentProc2, PimErr, (void))                                            \
    X(ProfileDescription, Pim_ProfileDescriptionProc2, PimErr, (PimProfile* profile,                          \
      PimString** description))                                                                              \
    X(ProfilesEqual, Pim_ProfilesEqualProc2, PimErr, (void))                                                  \
    X(ProfileFileName, Pim_ProfileFileNameProc2, PimErr, (void))                                              \
    X(ProfileCopyright, Pim_ProfileCopyrightProc2, PimErr, (void))                                            \
    X(ProfileHeader, Pim_ProfileHeaderProc2, PimErr, (void))                                                  \
    X(ProfileTagInfo, Pim_ProfileTagInfoProc2, PimErr, (void))                                                \
    X(ProfileCopyData, Pim_ProfileCopyDataProc2, PimErr, (void))                                              \
    X(SetProfileTag, Pim_SetProfileTagProc2, PimErr, (void))                                                  \
    X(MakeString, Pim_MakeStringProc2, PimErr, (PimString** string, const char* text, uint32_t encoding))     \
    X(ReferenceString, Pim_ReferenceStringProc2, PimErr, (void))                                              \
    X(UnReferenceString, Pim_UnReferenceStringProc2, PimErr, (PimString* string))                             \
    X(StringASCII, Pim_StringASCIIProc2, PimErr, (PimString* string, char* buffer, uint32_t* length,          \
      uint32_t size))                                                                                        \
    X(StringUnicode, Pim_StringUnicodeProc2, PimErr, (void))                                                  \
    X(MakeColorTransform, Pim_MakeColorTransformProc2, PimErr, (void))                                        \
    X(MakeGamutTest, Pim_MakeGamutTestProc2, PimErr, (void))                                                  \
    X(ReferenceTransform, Pim_ReferenceTransformProc2, PimErr, (void))                                        \
    X(UnReferenceTransform, Pim_UnReferenceTransformProc2, PimErr, (void))                                    \
    X(LoadTransform, Pim_LoadTransformProc2, PimErr, (void))                                                  \
    X(UnloadTransform, Pim_UnloadTransformProc2, PimErr, (void))                                              \
    X(TransformColorSpaces, Pim_TransformColorSpacesProc2, PimErr, (void))                                    \
    X(TransformComponents, Pim_TransformComponentsProc2, PimErr, (void))                                      \
    X(ApplyTransform, Pim_ApplyTransformProc2, PimErr, (void))                                                \
    X(ApplyGeneral, Pim_ApplyGeneralProc2, PimErr, (void))                                                    \
    X(ConcatTransforms, Pim_ConcatTransformsProc2, PimErr, (void))                                            \
    X(MergeTransforms, Pim_MergeTransformsProc2, PimErr, (void))                                              \
    X(OptimizeTransform, Pim_OptimizeTransformProc2, PimErr, (void))                                          \
    X(MakeCompressXYZ, Pim_MakeCompressXYZProc2, PimErr, (void))                                              \
    X(MakeExtractChannel, Pim_MakeExtractChannelProc2, PimErr, (void))                                        \
    X(MakeSubsetChannels, Pim_MakeSubsetChannelsProc2, PimErr, (void))                                        \
    X(MakeSpotMixerXYZ, Pim_MakeSpotMixerXYZProc2, PimErr, (void))                                            \
    X(MakeAlphaMixerXYZ, Pim_MakeAlphaMixerXYZProc2, PimErr, (void))                                          \
    X(MakeCheckerMixerXYZ, Pim_MakeCheckerMixerXYZProc2, PimErr, (void))                                      \
    X(MakeNOPTransform, Pim_MakeNOPTransformProc2, PimErr, (void))                                            \
    X(MakeTableTransform, Pim_MakeTableTransformProc2, PimErr, (void))                                        \
    X(MakeCalRGB, Pim_MakeCalRGBProc2, PimErr, (void))                                                        \
    X(ExtractCalRGB, Pim_ExtractCalRGBProc2, PimErr, (void))                                                  \
    X(MakeSimpleRGB, Pim_MakeSimpleRGBProc2, PimErr, (void))                                                  \
    X(ExtractSimpleRGB, Pim_ExtractSimpleRGBProc2, PimErr, (void))                                            \
    X(MakeCalGray, Pim_MakeCalGrayProc2, PimErr, (void))                                                      \
    X(ExtractCalGray, Pim_ExtractCalGrayProc2, PimErr, (void))                                                \
    X(MakeCalBlack, Pim_MakeCalBlackProc2, PimErr, (void))                                                    \
    X(ExtractCalBlack, Pim_ExtractCalBlackProc2, PimErr, (void))                                              \
    X(MakeCalLab, Pim_MakeCalLabProc2, PimErr, (void))                                                        \
    X(ExtractCalLab, Pim_ExtractCalLabProc2, PimErr, (void))                                                  \
    X(MakeCalCMYK, Pim_MakeCalCMYKProc2, PimErr, (void))                                                      \
    X(MakeCallbackCMYK, Pim_MakeCallbackCMYKProc2, PimErr, (void))                                            \
    X(MakeCalCSA, Pim_MakeCalCSAProc2, PimErr, (void))                                                        \
    X(ExtractCSA, Pim_ExtractCSAProc2, PimErr, (void))                                                        \
    X(ExtractCRD, Pim_ExtractCRDProc2, PimErr, (void))                                                        \
    X(MakeSettings, Pim_MakeSettingsProc2, PimErr, (void))                                                    \
    X(ReferenceSettings, Pim_ReferenceSettingsProc2, PimErr, (void))                                          \
    X(UnReferenceSettings, Pim_UnReferenceSettingsProc2, PimErr, (void))                                      \
    X(GetSettingsProfile, Pim_GetSettingsProfileProc2, PimErr, (void))                                        \
    X(SetSettingsProfile, Pim_SetSettingsProfileProc2, PimErr, (void))                                        \
    X(GetSettingsString, Pim_GetSettingsStringProc2, PimErr, (void))                                          \
    X(SetSettingsString, Pim_SetSettingsStringProc2, PimErr, (void))                                          \
    X(GetSettingsUnsigned32, Pim_GetSettingsUnsigned32Proc2, PimErr, (void))                                  \
    X(SetSettingsUnsigned32, Pim_SetSettingsUnsigned32Proc2, PimErr, (void))                                  \
    X(LoadSettings, Pim_LoadSettingsProc2, PimErr, (void))                                                    \
    X(SaveSettings, Pim_SaveSettingsProc2, PimErr, (void))                                                    \
    X(MakePresetList, Pim_MakePresetListProc2, PimErr, (void))                                                \
    X(ReferencePresetList, Pim_ReferencePresetListProc2, PimErr, (void))                                      \
    X(UnReferencePresetList, Pim_UnReferencePresetListProc2, PimErr, (void))                                  \
    X(PresetListCount, Pim_PresetListCountProc2, PimErr, (void))                                              \
    X(PresetListItemFile, Pim_PresetListItemFileProc2, PimErr, (void))                                        \
    X(PresetFileToName, Pim_PresetFileToNameProc2, PimErr, (void))                                            \
    X(PresetDirectory, Pim_PresetDirectoryProc2, PimErr, (void))                                              \
    X(GetPimGlobals, Pim_GetPimGlobalsProc2, PimErr, (void))                                                  \
    X(MakeNullWhiteXYZ, Pim_MakeNullWhiteXYZProc2, PimErr, (void))                                            \
    X(MakeTintMixerXYZ, Pim_MakeTintMixerXYZProc2, PimErr, (void))                                            \
    X(ProfilesEquivalent, Pim_ProfilesEquivalentProc2, PimErr, (void))                                        \
    X(SetProfileHeader, Pim_SetProfileHeaderProc2, PimErr, (void))                                            \
    X(StringLocalized, Pim_StringLocalizedProc2, PimErr, (void))                                              \
    X(FindDirectory, Pim_FindDirectoryProc2, PimErr, (void))                                                  \
    X(QueryTransform, Pim_QueryTransformProc2, PimErr, (void))                                                \
    X(ProfileID, Pim_ProfileIDProc2, PimErr, (PimProfile* profile, uint8_t id[16]))                           \
    X(ProfileFromID, Pim_ProfileFromIDProc2, PimErr, (PimProfile** profile, const uint8_t id[16]))            \
    X(RestrictJPEG2000, Pim_RestrictJPEG2000Proc2, PimErr, (void))                                            \
    X(RestrictV2Profile, Pim_RestrictV2ProfileProc2, PimErr, (void))
/* Expands the list twice, first into pointer types and then into the struct that uses them. The
   ProfileFromCode row gives the type Pim_ProfileFromCodeProc2Ptr and a field of that type at
   position 14. Row order is the table layout: a row inserted ahead of MainMonitorProfile would
   move it from 22 to 23, and callers that index by position would reach its neighbour. To give a
   (void) row its real parameters, change only the parameter list; its name, type string and
   position stay as they are. */
MAKER_DECLARE_INTERFACE(_t_PimInterface2, PIM_INTERFACE2_PROCS)

#define PIM_INITIALIZE_SYMBOL "PimInitialize"
#define PIM_TERMINATE_SYMBOL "PimTerminate"
#define PIM_EXPORTS(X)                                                                                       \
    X(PimInitialize, PimInitialize, int32_t, (BrixGetProcAddressPtr lookup, int32_t options))                 \
    X(PimTerminate, PimTerminate, void, (void))
PIM_EXPORTS(MAKER_PROC_POINTER_TYPE)

#ifdef __cplusplus
}
#endif

/* Fails the build if the struct is anything but 114 pointers in a row, which is 114 * 8 = 912
   bytes with 8-byte pointers. Padding or a field of another size would break the filling of the
   table by position. Both sides come from the same list, so a missing or swapped procedure passes
   here; the interface tests pin the count and some of the positions. PimInitialize and
   PimTerminate are not part of this count, since they belong to PIM_EXPORTS and are resolved by
   symbol. The macro brings its own semicolon. */
MAKER_CHECK_TABLE(_t_PimInterface2, PIM_INTERFACE2_PROCS)

#endif
