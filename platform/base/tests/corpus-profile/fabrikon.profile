[Fabrikon\Langs]
CurLang=936
[Fabrikon\Settings]
FrameWndPlacement=2C00000000000000010000000000000000000000FFFFFFFFFFFFFFFF
LastFolder=/home/user/\xE6\x9C\xAC
