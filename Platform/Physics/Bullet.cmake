# Bullet's collision module, double-precision build (Debian's "-float64" libraries): ground traces
# run 40 km long, where single-precision rays miss thin terrain triangles and lose centimetres.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_COLLISION_LIBRARY BulletCollision-float64 REQUIRED)
find_library(BULLET_LINEAR_MATH_LIBRARY LinearMath-float64 REQUIRED)

add_library(BulletCollision INTERFACE)
target_include_directories(BulletCollision SYSTEM INTERFACE ${BULLET_INCLUDE_DIR})
target_compile_definitions(BulletCollision INTERFACE BT_USE_DOUBLE_PRECISION)
target_link_libraries(BulletCollision INTERFACE ${BULLET_COLLISION_LIBRARY} ${BULLET_LINEAR_MATH_LIBRARY})
