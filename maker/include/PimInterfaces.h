/* The colour engine libPim: its one suite, "PimInterface2", of 114
 * procedures, each registered under "Pim_" + name + "Proc2". */
#ifndef PIM_INTERFACES_H
#define PIM_INTERFACES_H

#include "BrixInterfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PimProfile PimProfile;      /* counted profile handle */
typedef struct PimString PimString;        /* counted string handle */
typedef struct PimTransform PimTransform;  /* counted colour transform */

/* Every procedure answers 0 on success, or a four-character code. */
typedef int32_t PimErr;
enum {
    kPimNoErr = 0,
    kPimErrGeneral = 0x67656e20,    /* 'gen ' */
    kPimCodeSRGB = 0x73524742       /* 'sRGB', for ProfileFromCode */
};

#define PIM_SUITE "PimInterface2"

/* The procedures the engine calls, and ProfileSize, ProfileData and
 * ProfileID (which the graphics manager needs to read a profile), have
 * fixed prototypes. The others have no caller; their pointer type takes
 * and gives nothing until one needs them. */
#define PIM_INTERFACE2_PROCS(X)                                                                              \
    X(DefaultCallbacks, Pim_DefaultCallbacksProc2, void, (void))                                             \
    X(Initialize, Pim_InitializeProc2, void, (void))                                                         \
    X(Terminate, Pim_TerminateProc2, void, (void))                                                           \
    X(GetOption, Pim_GetOptionProc2, void, (void))                                                           \
    X(SetOption, Pim_SetOptionProc2, void, (void))                                                           \
    X(PurgeCaches, Pim_PurgeCachesProc2, void, (void))                                                       \
    X(BuildDatabase, Pim_BuildDatabaseProc2, PimErr, (uint32_t options, void* reserved))                     \
    X(MakeProfileList, Pim_MakeProfileListProc2, void, (void))                                               \
    X(ReferenceProfileList, Pim_ReferenceProfileListProc2, void, (void))                                     \
    X(UnReferenceProfileList, Pim_UnReferenceProfileListProc2, void, (void))                                 \
    X(ProfileListCount, Pim_ProfileListCountProc2, void, (void))                                             \
    X(ProfileListItemDescription, Pim_ProfileListItemDescriptionProc2, void, (void))                         \
    X(ProfileListItemCode, Pim_ProfileListItemCodeProc2, void, (void))                                       \
    X(ProfileFromDescription, Pim_ProfileFromDescriptionProc2, PimErr, (PimProfile** profile,                \
      PimString* description))                                                                               \
    X(ProfileFromCode, Pim_ProfileFromCodeProc2, PimErr, (PimProfile** profile, uint32_t code))              \
    X(OutputToInputCode, Pim_OutputToInputCodeProc2, void, (void))                                           \
    X(EngineCount, Pim_EngineCountProc2, void, (void))                                                       \
    X(EngineInfo, Pim_EngineInfoProc2, void, (void))                                                         \
    X(SetEngine, Pim_SetEngineProc2, void, (void))                                                           \
    X(ProfilesMatch, Pim_ProfilesMatchProc2, void, (void))                                                   \
    X(QueryProfile, Pim_QueryProfileProc2, void, (void))                                                     \
    X(MonitorProfile, Pim_MonitorProfileProc2, void, (void))                                                 \
    X(MainMonitorProfile, Pim_MainMonitorProfileProc2, PimErr, (PimProfile** profile))                       \
    X(MakeBufferProfile, Pim_MakeBufferProfileProc2, PimErr, (PimProfile** profile, const void* bytes,       \
      uint32_t length))                                                                                      \
    X(MakeRAMProfile, Pim_MakeRAMProfileProc2, void, (void))                                                 \
    X(MakeROMProfile, Pim_MakeROMProfileProc2, void, (void))                                                 \
    X(ReferenceProfile, Pim_ReferenceProfileProc2, PimErr, (PimProfile* profile))                            \
    X(UnReferenceProfile, Pim_UnReferenceProfileProc2, PimErr, (PimProfile* profile))                        \
    X(ProfileSize, Pim_ProfileSizeProc2, PimErr, (PimProfile* profile, uint32_t* size))                      \
    X(ProfileData, Pim_ProfileDataProc2, PimErr, (PimProfile* profile, void* buffer, uint32_t size))         \
    X(ProfileInputCapable, Pim_ProfileInputCapableProc2, void, (void))                                       \
    X(ProfileOutputCapable, Pim_ProfileOutputCapableProc2, void, (void))                                     \
    X(ProfileColorSpace, Pim_ProfileColorSpaceProc2, void, (void))                                           \
    X(ProfileIntent, Pim_ProfileIntentProc2, void, (void))                                                   \
    X(SetProfileIntent, Pim_SetProfileIntentProc2, void, (void))                                             \
    X(ProfileDescription, Pim_ProfileDescriptionProc2, PimErr, (PimProfile* profile,                         \
      PimString** description))                                                                              \
    X(ProfilesEqual, Pim_ProfilesEqualProc2, void, (void))                                                   \
    X(ProfileFileName, Pim_ProfileFileNameProc2, void, (void))                                               \
    X(ProfileCopyright, Pim_ProfileCopyrightProc2, void, (void))                                             \
    X(ProfileHeader, Pim_ProfileHeaderProc2, void, (void))                                                   \
    X(ProfileTagInfo, Pim_ProfileTagInfoProc2, void, (void))                                                 \
    X(ProfileCopyData, Pim_ProfileCopyDataProc2, void, (void))                                               \
    X(SetProfileTag, Pim_SetProfileTagProc2, void, (void))                                                   \
    X(MakeString, Pim_MakeStringProc2, PimErr, (PimString** string, const char* text, uint32_t encoding))    \
    X(ReferenceString, Pim_ReferenceStringProc2, void, (void))                                               \
    X(UnReferenceString, Pim_UnReferenceStringProc2, PimErr, (PimString* string))                            \
    X(StringASCII, Pim_StringASCIIProc2, PimErr, (PimString* string, char* buffer, uint32_t* length,         \
      uint32_t size))                                                                                        \
    X(StringUnicode, Pim_StringUnicodeProc2, void, (void))                                                   \
    X(MakeColorTransform, Pim_MakeColorTransformProc2, void, (void))                                         \
    X(MakeGamutTest, Pim_MakeGamutTestProc2, void, (void))                                                   \
    X(ReferenceTransform, Pim_ReferenceTransformProc2, void, (void))                                         \
    X(UnReferenceTransform, Pim_UnReferenceTransformProc2, void, (void))                                     \
    X(LoadTransform, Pim_LoadTransformProc2, void, (void))                                                   \
    X(UnloadTransform, Pim_UnloadTransformProc2, void, (void))                                               \
    X(TransformColorSpaces, Pim_TransformColorSpacesProc2, void, (void))                                     \
    X(TransformComponents, Pim_TransformComponentsProc2, void, (void))                                       \
    X(ApplyTransform, Pim_ApplyTransformProc2, void, (void))                                                 \
    X(ApplyGeneral, Pim_ApplyGeneralProc2, void, (void))                                                     \
    X(ConcatTransforms, Pim_ConcatTransformsProc2, void, (void))                                             \
    X(MergeTransforms, Pim_MergeTransformsProc2, void, (void))                                               \
    X(OptimizeTransform, Pim_OptimizeTransformProc2, void, (void))                                           \
    X(MakeCompressXYZ, Pim_MakeCompressXYZProc2, void, (void))                                               \
    X(MakeExtractChannel, Pim_MakeExtractChannelProc2, void, (void))                                         \
    X(MakeSubsetChannels, Pim_MakeSubsetChannelsProc2, void, (void))                                         \
    X(MakeSpotMixerXYZ, Pim_MakeSpotMixerXYZProc2, void, (void))                                             \
    X(MakeAlphaMixerXYZ, Pim_MakeAlphaMixerXYZProc2, void, (void))                                           \
    X(MakeCheckerMixerXYZ, Pim_MakeCheckerMixerXYZProc2, void, (void))                                       \
    X(MakeNOPTransform, Pim_MakeNOPTransformProc2, void, (void))                                             \
    X(MakeTableTransform, Pim_MakeTableTransformProc2, void, (void))                                         \
    X(MakeCalRGB, Pim_MakeCalRGBProc2, void, (void))                                                         \
    X(ExtractCalRGB, Pim_ExtractCalRGBProc2, void, (void))                                                   \
    X(MakeSimpleRGB, Pim_MakeSimpleRGBProc2, void, (void))                                                   \
    X(ExtractSimpleRGB, Pim_ExtractSimpleRGBProc2, void, (void))                                             \
    X(MakeCalGray, Pim_MakeCalGrayProc2, void, (void))                                                       \
    X(ExtractCalGray, Pim_ExtractCalGrayProc2, void, (void))                                                 \
    X(MakeCalBlack, Pim_MakeCalBlackProc2, void, (void))                                                     \
    X(ExtractCalBlack, Pim_ExtractCalBlackProc2, void, (void))                                               \
    X(MakeCalLab, Pim_MakeCalLabProc2, void, (void))                                                         \
    X(ExtractCalLab, Pim_ExtractCalLabProc2, void, (void))                                                   \
    X(MakeCalCMYK, Pim_MakeCalCMYKProc2, void, (void))                                                       \
    X(MakeCallbackCMYK, Pim_MakeCallbackCMYKProc2, void, (void))                                             \
    X(MakeCalCSA, Pim_MakeCalCSAProc2, void, (void))                                                         \
    X(ExtractCSA, Pim_ExtractCSAProc2, void, (void))                                                         \
    X(ExtractCRD, Pim_ExtractCRDProc2, void, (void))                                                         \
    X(MakeSettings, Pim_MakeSettingsProc2, void, (void))                                                     \
    X(ReferenceSettings, Pim_ReferenceSettingsProc2, void, (void))                                           \
    X(UnReferenceSettings, Pim_UnReferenceSettingsProc2, void, (void))                                       \
    X(GetSettingsProfile, Pim_GetSettingsProfileProc2, void, (void))                                         \
    X(SetSettingsProfile, Pim_SetSettingsProfileProc2, void, (void))                                         \
    X(GetSettingsString, Pim_GetSettingsStringProc2, void, (void))                                           \
    X(SetSettingsString, Pim_SetSettingsStringProc2, void, (void))                                           \
    X(GetSettingsUnsigned32, Pim_GetSettingsUnsigned32Proc2, void, (void))                                   \
    X(SetSettingsUnsigned32, Pim_SetSettingsUnsigned32Proc2, void, (void))                                   \
    X(LoadSettings, Pim_LoadSettingsProc2, void, (void))                                                     \
    X(SaveSettings, Pim_SaveSettingsProc2, void, (void))                                                     \
    X(MakePresetList, Pim_MakePresetListProc2, void, (void))                                                 \
    X(ReferencePresetList, Pim_ReferencePresetListProc2, void, (void))                                       \
    X(UnReferencePresetList, Pim_UnReferencePresetListProc2, void, (void))                                   \
    X(PresetListCount, Pim_PresetListCountProc2, void, (void))                                               \
    X(PresetListItemFile, Pim_PresetListItemFileProc2, void, (void))                                         \
    X(PresetFileToName, Pim_PresetFileToNameProc2, void, (void))                                             \
    X(PresetDirectory, Pim_PresetDirectoryProc2, void, (void))                                               \
    X(GetPimGlobals, Pim_GetPimGlobalsProc2, void, (void))                                                   \
    X(MakeNullWhiteXYZ, Pim_MakeNullWhiteXYZProc2, void, (void))                                             \
    X(MakeTintMixerXYZ, Pim_MakeTintMixerXYZProc2, void, (void))                                             \
    X(ProfilesEquivalent, Pim_ProfilesEquivalentProc2, void, (void))                                         \
    X(SetProfileHeader, Pim_SetProfileHeaderProc2, void, (void))                                             \
    X(StringLocalized, Pim_StringLocalizedProc2, void, (void))                                               \
    X(FindDirectory, Pim_FindDirectoryProc2, void, (void))                                                   \
    X(QueryTransform, Pim_QueryTransformProc2, void, (void))                                                 \
    X(ProfileID, Pim_ProfileIDProc2, PimErr, (PimProfile* profile, uint8_t id[16]))                          \
    X(ProfileFromID, Pim_ProfileFromIDProc2, PimErr, (PimProfile** profile, const uint8_t id[16]))           \
    X(RestrictJPEG2000, Pim_RestrictJPEG2000Proc2, void, (void))                                             \
    X(RestrictV2Profile, Pim_RestrictV2ProfileProc2, void, (void))
MAKER_DECLARE_INTERFACE(_t_PimInterface2, PIM_INTERFACE2_PROCS)

#define PIM_INITIALIZE_SYMBOL "PimInitialize"
#define PIM_TERMINATE_SYMBOL "PimTerminate"
#define PIM_EXPORTS(X)                                                                                       \
    X(PimInitialize, PimInitialize, int32_t, (BrixGetProcAddressPtr lookup, int32_t options))                \
    X(PimTerminate, PimTerminate, void, (void))
PIM_EXPORTS(MAKER_PROC_POINTER_TYPE)

#ifdef __cplusplus
}
#endif

MAKER_CHECK_TABLE(_t_PimInterface2, PIM_INTERFACE2_PROCS)

#endif
